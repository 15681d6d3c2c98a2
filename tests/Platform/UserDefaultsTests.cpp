#include "Platform/RegularFile.h"
#include "Platform/linux/files/JsonUserDefaults.h"
#include "Support/SimPlatform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

using Platform::linux_backend::JsonUserDefaults;
using Platform::linux_backend::JsonUserDefaultsStore;

namespace {
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
} // namespace

class UserDefaultsTest : public SimPlatformTest {
protected:
    QTemporaryDir dir;
    QString path() const { return dir.filePath(QStringLiteral("com.varnoli.tolvane.json")); }
};

TEST_F(UserDefaultsTest, KeepsEveryTypeAcrossARestart)
{
    {
        JsonUserDefaults defaults(path());
        defaults.setBool(QStringLiteral("clipboard.enabled"), false);
        defaults.setInteger(QStringLiteral("history.limit"), 250);
        defaults.setDouble(QStringLiteral("inputSounds.volume"), 0.35);
        defaults.setString(QStringLiteral("settings.tab"), QStringLiteral("timer"));
        defaults.setData(QStringLiteral("blob"), QByteArray("\x00\x01\xff", 3));
        defaults.synchronize();
    }
    JsonUserDefaults reread(path());
    EXPECT_EQ(reread.optionalBool(QStringLiteral("clipboard.enabled")), false);
    EXPECT_EQ(reread.optionalInteger(QStringLiteral("history.limit")), 250);
    EXPECT_EQ(reread.optionalDouble(QStringLiteral("inputSounds.volume")), 0.35);
    EXPECT_EQ(reread.string(QStringLiteral("settings.tab")), QStringLiteral("timer"));
    EXPECT_EQ(reread.data(QStringLiteral("blob")), QByteArray("\x00\x01\xff", 3));
    EXPECT_FALSE(reread.contains(QStringLiteral("absent")));
    EXPECT_FALSE(reread.boolValue(QStringLiteral("absent")));
    EXPECT_EQ(reread.string(QStringLiteral("history.limit")), std::nullopt);
    // Only the suite file is left: the write went through a temporary file and a rename.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("com.varnoli.tolvane.json")});
}

// A damaged file is kept under a name of its own, never overwritten, and the settings are
// saved again from then on; a second damaged file does not take the first one's place.
TEST_F(UserDefaultsTest, MovesAnUnreadableFileAsideAndSavesAgain)
{
    const QByteArray damaged = "{ \"settings.tab\": \"timer\", oops";
    const QByteArray notAnObject = "[1, 2]";
    const QString aside = path() + QStringLiteral(".unreadable");
    for (const auto& [bytes, movedTo] :
         {std::pair{damaged, aside}, std::pair{notAnObject, aside + QStringLiteral(".2")}}) {
        SCOPED_TRACE(bytes.toStdString());
        writeAll(path(), bytes);
        sim.log->entries.clear();
        {
            JsonUserDefaults defaults(path());
            EXPECT_TRUE(defaults.isWritable());
            EXPECT_FALSE(defaults.contains(QStringLiteral("settings.tab")));
            defaults.setString(QStringLiteral("settings.tab"), QStringLiteral("general"));
            defaults.synchronize();
        }
        EXPECT_EQ(readAll(movedTo), bytes);
        EXPECT_EQ(JsonUserDefaults(path()).string(QStringLiteral("settings.tab")),
                  QStringLiteral("general"));
        ASSERT_EQ(sim.log->entries.size(), 1);
        EXPECT_EQ(sim.log->entries.first().category, QStringLiteral("defaults"));
        EXPECT_TRUE(sim.log->entries.first().message.contains(movedTo));
    }
    EXPECT_EQ(readAll(aside), damaged);
}

TEST_F(UserDefaultsTest, RemovingAKeyIsWrittenToo)
{
    JsonUserDefaults defaults(path());
    defaults.setBool(QStringLiteral("a"), true);
    defaults.remove(QStringLiteral("a"));
    defaults.synchronize();
    EXPECT_FALSE(JsonUserDefaults(path()).contains(QStringLiteral("a")));
}

TEST_F(UserDefaultsTest, SuitesAreSeparateFilesThatCannotLeaveTheFolder)
{
    JsonUserDefaultsStore store([this] { return dir.path(); },
                                QStringLiteral("com.varnoli.tolvane"));
    store.standard().setBool(QStringLiteral("x"), true);
    store.suite(QStringLiteral("group.shared")).setBool(QStringLiteral("y"), true);
    store.suite(QStringLiteral("../escape")).setBool(QStringLiteral("z"), true);
    store.standard().synchronize();
    store.suite(QStringLiteral("group.shared")).synchronize();
    store.suite(QStringLiteral("../escape")).synchronize();
    EXPECT_FALSE(store.suite(QStringLiteral("group.shared")).contains(QStringLiteral("x")));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("group.shared.json"))));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("../escape.json"))));
}

// The process ends without destroying the store, so one call writes what every suite holds
// pending, named suites included.
TEST_F(UserDefaultsTest, SynchronizingTheStoreWritesEverySuite)
{
    JsonUserDefaultsStore store([this] { return dir.path(); },
                                QStringLiteral("com.varnoli.tolvane"));
    store.standard().setBool(QStringLiteral("x"), true);
    store.suite(QStringLiteral("group.shared")).setBool(QStringLiteral("y"), true);
    ASSERT_FALSE(QFile::exists(path())); // pending: written shortly, or at synchronize

    store.synchronize();
    EXPECT_TRUE(JsonUserDefaults(path()).boolValue(QStringLiteral("x")));
    EXPECT_TRUE(JsonUserDefaults(dir.filePath(QStringLiteral("group.shared.json")))
                    .boolValue(QStringLiteral("y")));
}

// A scratch suite goes with its file, pending changes included; the standard suite and a name
// that would leave the folder are never removed.
TEST_F(UserDefaultsTest, RemovingASuiteRemovesItsFileAndOnlyItsOwn)
{
    JsonUserDefaultsStore store([this] { return dir.path(); },
                                QStringLiteral("com.varnoli.tolvane"));
    store.standard().setBool(QStringLiteral("x"), true);
    store.standard().synchronize();
    const QString scratch = QStringLiteral("tolvane.selftest.positions.1");
    store.suite(scratch).setBool(QStringLiteral("y"), true);
    store.suite(scratch).synchronize();
    ASSERT_TRUE(QFile::exists(dir.filePath(scratch + QStringLiteral(".json"))));
    store.suite(scratch).setBool(QStringLiteral("z"), true); // pending, not yet written

    store.removeSuite(scratch);
    EXPECT_FALSE(QFile::exists(dir.filePath(scratch + QStringLiteral(".json"))));
    EXPECT_FALSE(store.suite(scratch).contains(QStringLiteral("y")));

    writeAll(dir.filePath(QStringLiteral("outside.json")), "{}");
    store.removeSuite(QStringLiteral("com.varnoli.tolvane"));
    store.removeSuite(QStringLiteral("../") + QFileInfo(dir.path()).fileName() +
                      QStringLiteral("/outside"));
    EXPECT_TRUE(QFile::exists(path()));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("outside.json"))));
    EXPECT_TRUE(store.standard().contains(QStringLiteral("x")));
}

// What a defaults file can be replaced by: each is refused at once and never written through.
// A link is moved aside like a damaged file and a new file started; a pipe or a folder is no
// file of ours to move, so it stays and the run keeps its changes in memory.
TEST_F(UserDefaultsTest, AFileThatIsNoRegularFileIsNeitherReadNorWrittenThrough)
{
    struct Case {
        const char* name;
        std::function<void(const QString&)> make;
        bool movedAside;
    };
    const QString fifo = dir.filePath(QStringLiteral("pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const Case cases[] = {
        {"a pipe", [](const QString& p) { ::mkfifo(QFile::encodeName(p).constData(), 0600); },
         false},
        {"a link to /dev/zero", [](const QString& p) { QFile::link("/dev/zero", p); }, true},
        {"a link to a pipe", [&](const QString& p) { QFile::link(fifo, p); }, true},
        {"a folder", [](const QString& p) { QDir().mkpath(p); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString& name :
             QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System)) {
            if (name != u"pipe") {
                QFile::remove(dir.filePath(name));
                QDir(dir.filePath(name)).removeRecursively();
            }
        }
        c.make(path());
        sim.log->entries.clear();
        {
            JsonUserDefaults defaults(path());
            EXPECT_EQ(defaults.isWritable(), c.movedAside);
            defaults.setString(QStringLiteral("settings.tab"), QStringLiteral("timer"));
            EXPECT_EQ(defaults.string(QStringLiteral("settings.tab")), QStringLiteral("timer"));
            defaults.synchronize();
        }
        const QFileInfo after(path());
        const QFileInfo aside(path() + QStringLiteral(".unreadable"));
        if (c.movedAside) {
            EXPECT_TRUE(aside.isSymLink());
            EXPECT_TRUE(after.isFile() && !after.isSymLink());
            EXPECT_EQ(JsonUserDefaults(path()).string(QStringLiteral("settings.tab")),
                      QStringLiteral("timer"));
        } else {
            EXPECT_FALSE(after.isFile() && !after.isSymLink()) << "replaced by a written file";
            EXPECT_FALSE(aside.exists() || aside.isSymLink());
        }
        EXPECT_TRUE(QFileInfo(fifo).exists()) << "what a link named stays";
        EXPECT_EQ(sim.log->entries.size(), 1);
    }
}

TEST(RegularFileTest, ReadsWholeFilesUpToTheCapOnly)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Info.json"));
    writeAll(file, QByteArray(100, 'x'));
    const QString link = dir.filePath(QStringLiteral("link.json"));
    QFile::link(file, link);
    const QString dangling = dir.filePath(QStringLiteral("dangling.json"));
    QFile::link(dir.filePath(QStringLiteral("gone")), dangling);
    using Platform::RegularFile::Status;
    struct Case {
        QString path;
        qint64 cap;
        Status status;
        qsizetype size;
    };
    const Case cases[] = {
        {file, 100, Status::loaded, 100},
        {file, 99, Status::unreadable, 0},
        {link, 1000, Status::loaded, 100},
        {dir.filePath(QStringLiteral("absent.json")), 1000, Status::missing, 0},
        {dangling, 1000, Status::unreadable, 0},
        {QStringLiteral("/dev/zero"), 1000, Status::unreadable, 0},
        {dir.path(), 1000, Status::unreadable, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const auto result = Platform::RegularFile::read(c.path, c.cap);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.bytes.size(), c.size);
        EXPECT_EQ(result.error.isEmpty(), c.status != Status::unreadable);
    }
}
