#include "AppSupport/CheckRunStore.h"
#include "Support/SimPlatform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A machine in a folder: the user database's home, the home the environment names (as the e2e
// runs have it), each with a planted data folder, and a scratch area for stores.
class CheckRunStoreTest : public SimPlatformTest {
protected:
    void SetUp() override
    {
        SimPlatformTest::SetUp();
        base = PrototypeIsolation::canonical(root.path());
        realHome = base + QStringLiteral("/Users/ann");
        home = base + QStringLiteral("/session/home");
        scratch = base + QStringLiteral("/scratch");
        for (const QString& folder :
             {realHome + QStringLiteral("/.local/share/Tolvane"),
              home + QStringLiteral("/.local/share/Tolvane"), scratch + QStringLiteral("/existing"),
              base + QStringLiteral("/xdg/data/Tolvane"), base + QStringLiteral("/elsewhere")})
            QDir().mkpath(folder);
        environment.insert(QStringLiteral("HOME"), home);
    }

    QStringList folders() const { return CheckRunStore::realFolders(realHome, home, environment); }

    QTemporaryDir root;
    QString base, realHome, home, scratch;
    PrototypeIsolation::Environment environment;
};

TEST_F(CheckRunStoreTest, TakesOnlyAScratchStoreThatNoLinkCanRedirect)
{
    const QString data = home + QStringLiteral("/.local/share/Tolvane");
    ASSERT_TRUE(
        QFile::link(scratch + QStringLiteral("/existing"), scratch + QStringLiteral("/link")));
    ASSERT_TRUE(
        QFile::link(scratch + QStringLiteral("/nowhere"), scratch + QStringLiteral("/dangling")));
    ASSERT_TRUE(QFile::link(data, scratch + QStringLiteral("/intoData")));
    QFile file(scratch + QStringLiteral("/file"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), base + QStringLiteral("/xdg/data"));

    struct Case {
        const char* name;
        std::optional<QString> store;
        // A part of the reason, held by value (some are built from the scratch path); empty
        // when the store is taken.
        QByteArray refusal;
    };
    const Case cases[] = {
        {"a new folder in the scratch area", scratch + QStringLiteral("/new/store"), nullptr},
        {"an existing folder", scratch + QStringLiteral("/existing"), nullptr},
        {"a trailing slash", scratch + QStringLiteral("/existing/"), nullptr},
        {"a sibling whose name begins like the data folder's",
         home + QStringLiteral("/.local/share/Tolvane2"), nullptr},
        {"unset", std::nullopt, "set APP_STORE to a directory in /tmp"},
        {"empty", QString(), "set APP_STORE to a directory in /tmp"},
        {"relative", QStringLiteral("scratch/store"), "must be an absolute path"},
        {"not UTF-8", QString::fromLocal8Bit("/tmp/caf\xe9"), "not valid UTF-8"},
        {"the root folder", QStringLiteral("/"), "root folder"},
        {"the root folder, doubled", QStringLiteral("//"), "root folder"},
        {"a dot-dot that climbs back", scratch + QStringLiteral("/existing/../new"), "\"..\""},
        {"a dot", scratch + QStringLiteral("/./new"), "\".\""},
        {"the data folder itself", data, "lies inside the real data (" + data.toUtf8() + ')'},
        {"inside the data folder", data + QStringLiteral("/Checks/store"), "lies inside"},
        {"inside it in other letter case", home + QStringLiteral("/.local/share/TOLVANE/x"),
         "lies inside"},
        {"the folder around it", home + QStringLiteral("/.local/share"), "holds the real data"},
        {"the home", home, "holds the real data"},
        {"the whole machine's folder", base, "holds the real data"},
        {"the real home's data folder", realHome + QStringLiteral("/.local/share/Tolvane/s"),
         "lies inside"},
        {"the real home's settings", realHome + QStringLiteral("/.config/Tolvane"), "lies inside"},
        {"the data folder the environment moved", base + QStringLiteral("/xdg/data/Tolvane/s"),
         "lies inside"},
        {"a link to a scratch folder", scratch + QStringLiteral("/link"), "goes through a link"},
        {"a folder behind a link", scratch + QStringLiteral("/link/deeper"),
         "goes through a link (" + scratch.toUtf8() + "/link)"},
        {"a dangling link", scratch + QStringLiteral("/dangling"), "goes through a link"},
        {"a link into the data folder", scratch + QStringLiteral("/intoData/s"),
         "goes through a link"},
        {"a file", scratch + QStringLiteral("/file"), "is not a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto reason = CheckRunStore::problem(c.store, folders());
        if (c.refusal.isEmpty()) {
            EXPECT_EQ(reason, std::nullopt);
            continue;
        }
        ASSERT_TRUE(reason.has_value());
        EXPECT_TRUE(reason->contains(QString::fromUtf8(c.refusal))) << reason->toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(scratch + QStringLiteral("/new")))
        << "judging a store creates nothing";
}

TEST_F(CheckRunStoreTest, FindsTheDataFolderThroughALinkOfItsOwn)
{
    // The user keeps the data folder elsewhere and links to it: a store there is still inside.
    const QString data = home + QStringLiteral("/.local/share/Tolvane");
    ASSERT_TRUE(QDir(data).removeRecursively());
    ASSERT_TRUE(QFile::link(base + QStringLiteral("/elsewhere"), data));
    for (const QString& store :
         {base + QStringLiteral("/elsewhere/store"), base + QStringLiteral("/elsewhere")}) {
        SCOPED_TRACE(store.toStdString());
        const auto reason = CheckRunStore::problem(store, folders());
        ASSERT_TRUE(reason.has_value());
        EXPECT_TRUE(reason->contains(QStringLiteral("lies inside the real data")))
            << reason->toStdString();
    }
}

TEST_F(CheckRunStoreTest, AStrangeNameStaysOnOneLine)
{
    const QString store = home + QStringLiteral("/.local/share/Tolvane/a\nb\x1b[31m");
    const auto reason = CheckRunStore::problem(store, folders());
    ASSERT_TRUE(reason.has_value());
    const auto line = CheckRunStore::refusal(CheckRunStore::modes().first(), *reason).line;
    EXPECT_EQ(line.count('\n'), 1);
    EXPECT_TRUE(line.endsWith('\n'));
    EXPECT_FALSE(line.contains('\x1b'));
    EXPECT_TRUE(line.contains("a\\x0ab\\x1b[31m")) << line.toStdString();
}

TEST_F(CheckRunStoreTest, TheFirstModeAskedForSpeaksForTheRun)
{
    struct Case {
        const char* name;
        QStringList arguments;
        QHash<QString, QString> environment;
        const char* prefix; // null: an ordinary run
        int status;
    };
    const Case cases[] = {
        {"an ordinary run", {}, {}, nullptr, 0},
        {"a longer argument is no mode", {QStringLiteral("--selftestx")}, {}, nullptr, 0},
        {"sample data asked with another value", {}, {{"APP_SEED", "0"}}, nullptr, 0},
        {"an empty snapshot folder", {}, {{"APP_SNAPSHOT", ""}}, nullptr, 0},
        {"the model self-test", {QStringLiteral("--selftest")}, {}, "SELFTEST", 1},
        {"the paste self-test", {QStringLiteral("--paste-selftest")}, {}, "PASTE SELFTEST", 1},
        {"sample data", {}, {{"APP_SEED", "1"}}, "APP_SEED", 1},
        {"pictures", {}, {{"APP_SNAPSHOT", "/tmp/p"}}, "SNAPSHOT", 1},
        {"the item list", {QStringLiteral("--dump-items")}, {}, "DUMPITEMS", 1},
        {"the live Shelf check",
         {QStringLiteral("--floating-tools"), QStringLiteral("--shelf-livecheck")},
         {},
         "LIVECHECK",
         1},
        {"the UI runner", {QStringLiteral("--floating-selftest")}, {}, "FLOATTEST", 90},
        {"the repro steps", {QStringLiteral("--floating-repro")}, {}, "REPRO", 90},
        {"the timer across desktops",
         {QStringLiteral("--floating-timer-spaces")},
         {},
         "TIMERSPACES",
         90},
        {"the paste self-test goes before the runner",
         {QStringLiteral("--floating-selftest"), QStringLiteral("--paste-selftest")},
         {},
         "PASTE SELFTEST",
         1},
        {"the runner goes before the pictures",
         {QStringLiteral("--floating-selftest")},
         {{"APP_SNAPSHOT", "/tmp/p"}},
         "FLOATTEST",
         90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim.process->environment.clear();
        setArguments(c.arguments);
        for (auto it = c.environment.cbegin(); it != c.environment.cend(); ++it)
            setEnv(it.key(), it.value());
        const auto mode = CheckRunStore::requested();
        const auto refusal = CheckRunStore::refusalForThisProcess(realHome);
        if (!c.prefix) {
            EXPECT_EQ(mode, std::nullopt);
            EXPECT_EQ(refusal, std::nullopt);
            continue;
        }
        ASSERT_TRUE(mode.has_value());
        EXPECT_EQ(mode->prefix, QByteArray(c.prefix));
        ASSERT_TRUE(refusal.has_value()) << "no APP_STORE is set";
        // The paste self-test has always asked for "a scratch directory".
        const QByteArray unset = QByteArray(c.prefix) == "PASTE SELFTEST"
                                     ? "set APP_STORE to a scratch directory"
                                     : "set APP_STORE to a directory in /tmp";
        EXPECT_EQ(refusal->line, QByteArray(c.prefix) + " refused: " + unset + '\n');
        EXPECT_EQ(refusal->status, c.status);

        setEnv(QStringLiteral("APP_STORE"), scratch + QStringLiteral("/store"));
        EXPECT_EQ(CheckRunStore::refusalForThisProcess(realHome), std::nullopt)
            << "a scratch store is taken";
        setEnv(QStringLiteral("HOME"), home);
        setEnv(QStringLiteral("APP_STORE"), home + QStringLiteral("/.local/share/Tolvane/s"));
        const auto inside = CheckRunStore::refusalForThisProcess(realHome);
        ASSERT_TRUE(inside.has_value()) << "the environment's data folder is the real one";
        EXPECT_TRUE(inside->line.contains("lies inside the real data"));
    }
}

} // namespace
