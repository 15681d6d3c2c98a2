#include "AppSupport/PrototypeIsolation.h"
#include "Platform/linux/system/LandlockSandbox.h"
#include "Support/SimPlatform.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <gtest/gtest.h>

namespace Isolation = PrototypeIsolation;
using Isolation::Code;

class IsolationTest : public SimPlatformTest {
protected:
    void SetUp() override
    {
        SimPlatformTest::SetUp();
        Isolation::resetForTesting();
        home = Isolation::canonical(root.filePath(QStringLiteral("Users/ann")));
        QDir().mkpath(home + QStringLiteral("/.local/share/Tolvane"));
        scratch = Isolation::canonical(root.filePath(QStringLiteral("scratch")));
        QDir().mkpath(scratch);
    }

    Isolation::Environment env(const QString& store, const QString& userHome) const
    {
        Isolation::Environment e;
        if (!store.isNull())
            e.insert(QStringLiteral("APP_STORE"), store);
        if (!userHome.isNull())
            e.insert(QStringLiteral("CFFIXED_USER_HOME"), userHome);
        return e;
    }

    std::optional<Isolation::Failure> enforceFailure(const Isolation::Environment& e)
    {
        std::optional<Isolation::Failure> failure;
        Isolation::enforce(QStringLiteral("com.varnoli.tolvane.floatingproto"), e, home,
                           [&](const Isolation::Failure& f) { failure = f; });
        return failure;
    }

    QTemporaryDir root;
    QString home;
    QString scratch;
};

TEST_F(IsolationTest, ChecksRunInOrderAndTheFirstFailureWins)
{
    ASSERT_TRUE(QFile::link(home + QStringLiteral("/.local/share/Tolvane"),
                            scratch + QStringLiteral("/link")));
    const QString store = scratch + QStringLiteral("/store");
    const QString sHome = scratch + QStringLiteral("/home");
    const struct {
        const char* name;
        QString store, userHome;
        std::optional<Code> code;
        QString detail;
    } cases[] = {
        {"no store", QString(), sHome, Code::missingStore, {}},
        {"empty store", QStringLiteral(""), sHome, Code::missingStore, {}},
        {"relative store", QStringLiteral("scratch/store"), sHome, Code::missingStore, {}},
        {"store in production data, other letter case",
         home + QStringLiteral("/.local/SHARE/tolvane/x"), sHome, Code::storeInsideProduction,
         home + QStringLiteral("/.local/share/Tolvane")},
        {"store through a link into production", scratch + QStringLiteral("/link/sub"), sHome,
         Code::storeInsideProduction, home + QStringLiteral("/.local/share/Tolvane")},
        {"store holding production data", home, sHome, Code::storeInsideProduction,
         home + QStringLiteral("/.local/share/Tolvane")},
        {"store ok, no home", store, QString(), Code::missingHome, {}},
        {"relative home", store, QStringLiteral("home"), Code::missingHome, {}},
        {"home is the real home with a slash", store, home + u'/', Code::homeIsRealHome, {}},
        {"home in production data",
         store,
         home + QStringLiteral("/.config/Tolvane/h"),
         Code::homeInsideProduction,
         {}},
        {"home above the real home",
         store,
         root.filePath(QStringLiteral("Users")),
         Code::homeInsideProduction,
         {}},
        {"both fine", store, sHome, std::nullopt, {}},
        {"store missing but under the scratch folder",
         scratch + QStringLiteral("/new/deep"),
         sHome,
         std::nullopt,
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = Isolation::check(env(c.store, c.userHome), home);
        if (!c.code) {
            ASSERT_TRUE(std::holds_alternative<QString>(result));
            EXPECT_EQ(std::get<QString>(result), Isolation::canonical(c.store));
            continue;
        }
        ASSERT_TRUE(std::holds_alternative<Isolation::Failure>(result));
        const auto& f = std::get<Isolation::Failure>(result);
        EXPECT_EQ(f.code, *c.code);
        EXPECT_EQ(f.reason, Isolation::reason(*c.code, c.detail));
    }
}

TEST_F(IsolationTest, CodesAreTheExitStatuses)
{
    for (int raw = 60; raw < 90; ++raw) {
        const bool known = (raw >= 70 && raw <= 75) || (raw >= 80 && raw <= 82);
        EXPECT_EQ(Isolation::codeFromRawValue(raw).has_value(), known) << raw;
    }
    EXPECT_EQ(Isolation::reason(Code::sandboxFailed),
              QStringLiteral("the kernel sandbox couldn't be applied: unknown error"));
    EXPECT_EQ(Isolation::reason(Code::storeInsideProduction, QStringLiteral("/x")),
              QStringLiteral("APP_STORE resolves into production data (/x)"));
}

TEST_F(IsolationTest, CanonicalResolvesLinksOnTheLongestExistingPrefix)
{
    ASSERT_TRUE(QFile::link(home, scratch + QStringLiteral("/ann")));
    EXPECT_EQ(Isolation::canonical(scratch + QStringLiteral("/ann/missing/./a/../b")),
              home + QStringLiteral("/missing/b"));
    EXPECT_EQ(Isolation::canonical(QStringLiteral("/nonexistent-root-xyz/a")),
              QStringLiteral("/nonexistent-root-xyz/a"));
    // A link to nothing yet names where a write through it would go.
    ASSERT_TRUE(
        QFile::link(home + QStringLiteral("/later.txt"), scratch + QStringLiteral("/dangling")));
    EXPECT_EQ(Isolation::canonical(scratch + QStringLiteral("/dangling")),
              home + QStringLiteral("/later.txt"));
    EXPECT_EQ(Isolation::canonical(scratch + QStringLiteral("/dangling/x")),
              home + QStringLiteral("/later.txt/x"));
    // A loop of links ends (at the link the count ran out on).
    ASSERT_TRUE(
        QFile::link(scratch + QStringLiteral("/loop-b"), scratch + QStringLiteral("/loop-a")));
    ASSERT_TRUE(
        QFile::link(scratch + QStringLiteral("/loop-a"), scratch + QStringLiteral("/loop-b")));
    EXPECT_TRUE(Isolation::canonical(scratch + QStringLiteral("/loop-a")).startsWith(scratch));
    EXPECT_TRUE(Isolation::isInside(QStringLiteral("/a/B/c"), QStringLiteral("/A/b")));
    EXPECT_FALSE(Isolation::isInside(QStringLiteral("/a/bc"), QStringLiteral("/a/b")));
    EXPECT_TRUE(Isolation::isInside(QStringLiteral("/a/b/c"), QStringLiteral("/a/b/")));
}

TEST_F(IsolationTest, OtherBuildsAreNeverTouched)
{
    bool failed = false;
    for (const auto& id :
         {std::optional<QString>(QStringLiteral("com.varnoli.tolvane")),
          std::optional<QString>(QStringLiteral("com.example.other")), std::optional<QString>()}) {
        EXPECT_EQ(
            Isolation::enforce(id, {}, home, [&](const Isolation::Failure&) { failed = true; }),
            std::nullopt);
    }
    EXPECT_FALSE(failed);
    EXPECT_FALSE(sim.sandbox->applied.has_value());
    EXPECT_FALSE(Isolation::isEnforced());
}

TEST_F(IsolationTest, EnforcementConfinesAndProvesIt)
{
    const QString store = scratch + QStringLiteral("/run/store");
    const QString sHome = scratch + QStringLiteral("/run/home");
    EXPECT_EQ(enforceFailure(env(store, sHome)), std::nullopt);
    EXPECT_TRUE(Isolation::isEnforced());
    ASSERT_TRUE(sim.sandbox->applied.has_value());
    // The canary lies inside the store and nothing is written beside it; the proof denies it
    // on a thread of its own, and the run's own confinement leaves the store whole.
    const QString canary = Isolation::canaryPath(store);
    EXPECT_EQ(canary, store + QStringLiteral("/.tolvane-isolation-canary"));
    EXPECT_EQ(QDir(scratch + QStringLiteral("/run"))
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("home"), QStringLiteral("store")}));
    ASSERT_TRUE(sim.sandbox->probed.has_value());
    EXPECT_TRUE(sim.sandbox->probed->denied.contains(canary));
    EXPECT_FALSE(sim.sandbox->applied->denied.contains(canary));
    for (const auto* profile : {&*sim.sandbox->probed, &*sim.sandbox->applied}) {
        EXPECT_TRUE(profile->denied.contains(home + QStringLiteral("/.local/share/Tolvane")));
        EXPECT_EQ(profile->writeDenied, QStringList{Isolation::installedExecutable()});
    }
    QFile file(canary);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), Isolation::canaryContent);
    EXPECT_TRUE(QDir(store).exists());
    EXPECT_TRUE(QDir(sHome + QStringLiteral("/.config")).exists());
    EXPECT_TRUE(QDir(sHome + QStringLiteral("/tmp")).exists());

    using Kind = Isolation::Access::Kind;
    const auto audit = Isolation::audit(home);
    ASSERT_EQ(audit.size(), 2 + Isolation::productionPaths(home).size());
    for (const auto& [path, access] : audit)
        EXPECT_NE(access.kind, Kind::accessible) << path.toStdString();
    EXPECT_EQ(Isolation::access(home + QStringLiteral("/.local/share/Tolvane")).kind,
              Kind::refused);
    EXPECT_EQ(Isolation::access(scratch + QStringLiteral("/absent")).kind, Kind::absent);
    EXPECT_EQ(Isolation::access(store).kind, Kind::accessible);
}

TEST_F(IsolationTest, EveryEnforcementFailureIsReported)
{
    const QString sHome = scratch + QStringLiteral("/h");
    sim.sandbox->failure = QStringLiteral("Landlock is not available");
    auto f = enforceFailure(env(scratch + QStringLiteral("/a"), sHome));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->code, Code::sandboxFailed);
    EXPECT_EQ(f->reason,
              QStringLiteral("the kernel sandbox couldn't be applied: Landlock is not available"));

    sim.sandbox->failure.reset();
    sim.sandbox->enforcesDenials = false;
    f = enforceFailure(env(scratch + QStringLiteral("/b"), sHome));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->code, Code::sandboxNotEnforced);

    // A sandbox that hides the canary but leaves production data readable.
    sim.sandbox->enforcesDenials = true;
    struct Leaky : Platform::Sandbox {
        QString canary;
        std::optional<QString> apply(const Profile&) override { return std::nullopt; }
        std::variant<int, QString> probe(const Profile&, const QString& path) const override
        {
            return openReadOnly(path);
        }
        int openReadOnly(const QString& path) const override { return path == canary ? EACCES : 0; }
        int stat(const QString&) const override { return 0; }
        bool restrictsMetadata() const override { return false; }
    };
    auto leaky = std::make_shared<Leaky>();
    leaky->canary = Isolation::canaryPath(scratch + QStringLiteral("/c"));
    Platform::Services services;
    services.sandbox = leaky;
    Platform::install(services);
    f = enforceFailure(env(scratch + QStringLiteral("/c"), sHome));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->code, Code::productionStillReadable);
    EXPECT_EQ(f->reason, Isolation::reason(Code::productionStillReadable,
                                           home + QStringLiteral("/.local/share/Tolvane")));
    EXPECT_FALSE(Isolation::isEnforced());
}

TEST_F(IsolationTest, AnUnwritableCanaryRefuses)
{
    const QString parent = scratch + QStringLiteral("/locked");
    QDir().mkpath(parent + QStringLiteral("/store"));
    // The canary name is taken by a folder, so it cannot be written as a file.
    QDir().mkpath(Isolation::canaryPath(parent + QStringLiteral("/store")));
    const auto f =
        enforceFailure(env(parent + QStringLiteral("/store"), scratch + QStringLiteral("/h")));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->code, Code::canaryUnwritable);
}

TEST_F(IsolationTest, TheProcessRefusalIsOneLineAndTheCode)
{
    setIdentity(QStringLiteral("com.varnoli.tolvane.floatingproto"));
    sim.process->realHome = home;
    setEnv(QStringLiteral("APP_STORE"), scratch + QStringLiteral("/s"));
    Isolation::enforceForThisProcess();
    EXPECT_EQ(sim.process->exitStatus, 72);
    EXPECT_EQ(QString::fromUtf8(sim.process->standardError),
              Isolation::refusalPrefix +
                  QStringLiteral("started without CFFIXED_USER_HOME (its own home folder).\n"));
}

TEST_F(IsolationTest, TheUsersOwnXdgFoldersAreProductionToo)
{
    const QString custom = scratch + QStringLiteral("/xdg");
    Isolation::Environment e =
        env(scratch + QStringLiteral("/store"), scratch + QStringLiteral("/h"));
    e.insert(QStringLiteral("XDG_DATA_HOME"), custom + QStringLiteral("/data"));
    e.insert(QStringLiteral("XDG_CONFIG_HOME"), custom + QStringLiteral("/config"));
    e.insert(QStringLiteral("XDG_CACHE_HOME"), custom + QStringLiteral("/cache"));
    e.insert(QStringLiteral("XDG_STATE_HOME"), custom + QStringLiteral("/state"));
    // A relative folder is none: the default stays the only one.
    Isolation::Environment relative;
    relative.insert(QStringLiteral("XDG_DATA_HOME"), QStringLiteral("data"));

    const QStringList defaults = Isolation::productionPaths(home);
    EXPECT_EQ(Isolation::productionPaths(home, relative), defaults);
    const QStringList paths = Isolation::productionPaths(home, e);
    EXPECT_EQ(paths.mid(0, defaults.size()), defaults);
    for (const QString& expected :
         {custom + QStringLiteral("/data/Tolvane"), custom + QStringLiteral("/config/Tolvane"),
          custom + QStringLiteral("/config/autostart/tolvane.desktop"),
          custom + QStringLiteral("/cache/Tolvane"), custom + QStringLiteral("/state/Tolvane")})
        EXPECT_TRUE(paths.contains(expected)) << expected.toStdString();

    // A store inside the custom data folder is refused, and the sandbox denies every folder.
    Isolation::Environment inside = e;
    inside.insert(QStringLiteral("APP_STORE"), custom + QStringLiteral("/data/Tolvane/x"));
    const auto result = Isolation::check(inside, home);
    ASSERT_TRUE(std::holds_alternative<Isolation::Failure>(result));
    EXPECT_EQ(std::get<Isolation::Failure>(result).code, Code::storeInsideProduction);

    EXPECT_EQ(enforceFailure(e), std::nullopt);
    ASSERT_TRUE(sim.sandbox->applied.has_value());
    for (const QString& path : paths)
        EXPECT_TRUE(sim.sandbox->applied->denied.contains(path)) << path.toStdString();
}

TEST_F(IsolationTest, TheAuditChecksTheFoldersTheEnforcementSaw)
{
    const QString custom = scratch + QStringLiteral("/xdg-cache");
    setIdentity(QStringLiteral("com.varnoli.tolvane.floatingproto"));
    sim.process->realHome = home;
    setEnv(QStringLiteral("APP_STORE"), scratch + QStringLiteral("/s"));
    setEnv(QStringLiteral("CFFIXED_USER_HOME"), scratch + QStringLiteral("/h"));
    setEnv(QStringLiteral("XDG_CACHE_HOME"), custom);
    ASSERT_TRUE(Isolation::enforceForThisProcess().has_value());
    // An isolated run then points its XDG folders into the scratch home; the audit keeps to
    // the user's.
    setEnv(QStringLiteral("XDG_CACHE_HOME"), scratch + QStringLiteral("/h/.cache"));
    QStringList audited;
    for (const auto& [path, access] : Isolation::audit(home))
        audited << path;
    EXPECT_TRUE(audited.contains(custom + QStringLiteral("/Tolvane")));
}

// The kernel's own sandbox: the proof confines only a thread of its own, so the store that
// holds the canary stays readable and can gain new files afterwards.
TEST_F(IsolationTest, TheKernelProofLeavesTheStoreWhole)
{
    const QString store = scratch + QStringLiteral("/kernel/store");
    QDir().mkpath(store);
    const QString canary = Isolation::canaryPath(store);
    const QString kept = store + QStringLiteral("/Kept.json");
    for (const QString& path : {canary, kept}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(Isolation::canaryContent);
    }
    Platform::linux_backend::LandlockSandbox sandbox;
    Platform::Sandbox::Profile shut;
    shut.denied << canary;
    const auto proof = sandbox.probe(shut, canary);
    if (const auto* error = std::get_if<QString>(&proof))
        GTEST_SKIP() << "no kernel sandbox here: " << error->toStdString();
    EXPECT_EQ(std::get<int>(proof), EACCES);
    // A file the profile leaves alone opens in the proof as well.
    EXPECT_EQ(sandbox.probe(shut, kept), (std::variant<int, QString>(0)));

    EXPECT_EQ(sandbox.openReadOnly(canary), 0);
    QFile added(store + QStringLiteral("/Added.json"));
    ASSERT_TRUE(added.open(QIODevice::WriteOnly));
    EXPECT_EQ(added.write("{}"), 2);
}

// A folder of mode 000 is refused to a confined run even when it runs as root: the profile
// names nothing, the file modes alone refuse it.
TEST(LandlockSandboxTest, AConfinedThreadGoesWithoutRootsFileOverrides)
{
    QTemporaryDir root;
    const QString shut = root.filePath(QStringLiteral("shut"));
    QDir().mkpath(shut);
    {
        QFile file(shut + QStringLiteral("/inside.json"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QFile::setPermissions(shut, {}));
    Platform::linux_backend::LandlockSandbox sandbox;
    const auto proof = sandbox.probe({}, shut + QStringLiteral("/inside.json"));
    QFile::setPermissions(shut, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (const auto* error = std::get_if<QString>(&proof))
        GTEST_SKIP() << "no kernel sandbox here: " << error->toStdString();
    EXPECT_EQ(std::get<int>(proof), EACCES);
}
