#include "AppSupport/AppStoreOverride.h"
#include "AppSupport/BackgroundCallbacks.h"
#include "AppSupport/IsolationDiagnostics.h"
#include "AppSupport/RunKinds.h"
#include "AppSupport/SettingsTab.h"
#include "Support/SimPlatform.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

class RunKindsTest : public SimPlatformTest {};

TEST_F(RunKindsTest, TellsTheKindsOfRunApart)
{
    struct Case {
        const char* name;
        std::optional<QString> identity;
        QStringList arguments;
        std::optional<QString> appStore;
        bool shipping, prototype, isolated, development;
    };
    const QString ship = QStringLiteral("com.varnoli.tolvane");
    const QString dev = QStringLiteral("com.varnoli.tolvane.dev");
    const QString other = QStringLiteral("com.varnoli.check");
    const Case cases[] = {
        {"shipping", ship, {}, std::nullopt, true, false, false, false},
        {"shipping with a store is never isolated",
         ship,
         {},
         QStringLiteral("/tmp/s"),
         true,
         false,
         false,
         false},
        {"shipping prototype",
         ship,
         {QStringLiteral("--floating-tools")},
         std::nullopt,
         true,
         true,
         false,
         false},
        {"letter case differs",
         QStringLiteral("com.varnoli.Tolvane"),
         {},
         QStringLiteral("/tmp/s"),
         false,
         false,
         true,
         false},
        {"other identity with a store",
         other,
         {QStringLiteral("--floating-calculator")},
         QStringLiteral("/tmp/s"),
         false,
         true,
         true,
         false},
        {"other identity, empty store", other, {}, QString(), false, false, false, false},
        {"prefix-only argument",
         other,
         {QStringLiteral("--floating-selftest-only=sandbox")},
         std::nullopt,
         false,
         false,
         false,
         false},
        {"every prototype argument",
         dev,
         {QStringLiteral("--floating-timer-spaces")},
         QStringLiteral("/tmp/s"),
         false,
         true,
         true,
         true},
        {"repro",
         dev,
         {QStringLiteral("--floating-repro")},
         std::nullopt,
         false,
         true,
         false,
         true},
        {"development in upper case",
         QStringLiteral("COM.VARNOLI.TOLVANE.X"),
         {},
         std::nullopt,
         false,
         false,
         false,
         true},
        {"development prefix needs its dot",
         QStringLiteral("com.varnoli.tolvanex"),
         {},
         std::nullopt,
         false,
         false,
         false,
         false},
        {"no identity", std::nullopt, {}, QStringLiteral("/tmp/s"), false, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setIdentity(c.identity);
        setArguments(c.arguments);
        sim.process->environment.clear();
        if (c.appStore)
            setEnv(QStringLiteral("APP_STORE"), *c.appStore);
        EXPECT_EQ(RunKinds::isShippingApp(), c.shipping);
        EXPECT_EQ(RunKinds::isPrototypeLaunch(), c.prototype);
        EXPECT_EQ(RunKinds::hasFloatingTools(), c.shipping || c.prototype);
        EXPECT_EQ(RunKinds::isIsolated(), c.isolated);
        EXPECT_EQ(RunKinds::isDevelopmentBuild(), c.development);
    }
}

TEST_F(RunKindsTest, DataDirectoryFollowsItsPrecedence)
{
    QTemporaryDir dir;
    sim.paths->setRoot(dir.path());
    const QString store = dir.filePath(QStringLiteral("store/nested"));
    const QString verify = dir.filePath(QStringLiteral("verify/a/b"));

    EXPECT_EQ(DataDirectory::directory(), dir.path() + QStringLiteral("/.local/share/Tolvane"));
    EXPECT_TRUE(QDir(dir.path() + QStringLiteral("/.local/share/Tolvane")).exists());

    setEnv(QStringLiteral("TOLVANE_VERIFY_DATA_DIR"), verify);
    EXPECT_FALSE(AppStoreOverride::isOverridden());
    EXPECT_EQ(DataDirectory::file(QStringLiteral("Timer.json")),
              verify + QStringLiteral("/Timer.json"));
    EXPECT_TRUE(QDir(verify).exists()) << "the verification directory is created when read";

    setEnv(QStringLiteral("APP_STORE"), store);
    EXPECT_EQ(DataDirectory::location(), store);
    EXPECT_FALSE(QDir(store).exists()) << "reading the override creates nothing";
    EXPECT_EQ(DataDirectory::directory(), store) << "APP_STORE always wins";
    EXPECT_TRUE(QDir(store).exists());

    setEnv(QStringLiteral("APP_STORE"), QString());
    EXPECT_EQ(DataDirectory::location(), verify) << "an empty APP_STORE counts as unset";
}

TEST_F(RunKindsTest, TemporaryFolderTestUsesCanonicalPaths)
{
    QTemporaryDir inTmp(QStringLiteral("/tmp/tolvane-test-XXXXXX"));
    // A link out of /tmp to a folder that lies outside it wherever HOME happens to be.
    ASSERT_TRUE(QFile::link(QStringLiteral("/etc"), inTmp.filePath(QStringLiteral("link"))));
    const struct {
        QString store;
        bool inside;
    } cases[] = {
        {inTmp.path(), true},
        {inTmp.filePath(QStringLiteral("missing/child")), true},
        {QStringLiteral("/tmp"), false},
        {QStringLiteral("/tmpfoo/x"), false},
        {QStringLiteral("/tmp/../etc"), false},
        {inTmp.filePath(QStringLiteral("link")), false},
        {QStringLiteral("tmp/relative"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.store.toStdString());
        setEnv(QStringLiteral("APP_STORE"), c.store);
        EXPECT_EQ(AppStoreOverride::isInTemporaryFolder(), c.inside);
    }
}

TEST_F(RunKindsTest, OnlyAUsableScratchFolderIsAcceptedAsTheStore)
{
    QTemporaryDir scratch;
    QTemporaryDir realHome;
    const QString home = realHome.path();
    QDir().mkpath(home + QStringLiteral("/.config/Tolvane"));
    const QString file = scratch.filePath(QStringLiteral("file"));
    QFile(file).open(QIODevice::WriteOnly);
    const QString homeLink = scratch.filePath(QStringLiteral("home-link"));
    QFile::link(home, homeLink);
    const QString dangling = scratch.filePath(QStringLiteral("dangling"));
    QFile::link(scratch.filePath(QStringLiteral("gone/deeper")), dangling);
    const struct {
        QString store;
        const char* refusal; // a part of the reason, or null when accepted
    } cases[] = {
        {scratch.filePath(QStringLiteral("new/store")), nullptr},
        {scratch.path(), nullptr},
        {QString(), nullptr}, // not set
        {QStringLiteral("/"), "root folder"},
        {QStringLiteral("/tmp/.."), "root folder"},
        {QStringLiteral("relative/store"), "absolute"},
        {QString::fromLocal8Bit("/tmp/caf\xe9"), "UTF-8"},
        {file, "not a folder"},
        {file + QStringLiteral("/below"), "cannot be created"},
        {dangling, "cannot be created"},
        {home, "production data"},
        {homeLink, "production data"},
        {home + QStringLiteral("/.config/Tolvane"), "production data"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.store.toStdString());
        setEnv(QStringLiteral("APP_STORE"), c.store);
        const auto refusal = AppStoreOverride::refusal(home);
        if (!c.refusal) {
            EXPECT_EQ(refusal, std::nullopt);
            if (!c.store.isEmpty()) {
                EXPECT_TRUE(QFileInfo(c.store).isDir()) << "an accepted store exists";
            }
            continue;
        }
        ASSERT_TRUE(refusal.has_value());
        EXPECT_TRUE(refusal->contains(QLatin1String(c.refusal))) << refusal->toStdString();
        EXPECT_TRUE(refusal->startsWith(QStringLiteral("APP_STORE (")));
    }
    EXPECT_FALSE(QFileInfo::exists(scratch.filePath(QStringLiteral("gone"))))
        << "a refused store creates nothing";
}

TEST_F(RunKindsTest, SettingsTabsKeepTheirStoredNamesAndTitles)
{
    // A new tool's page stands among these; the shipped ones keep their names and order.
    const QStringList raw{"general",   "items",      "clipboard",  "kavoList", "calendar",
                          "timer",     "currency",   "calculator", "kavoDock", "worldClock",
                          "weather",   "desktop",    "kavoLaunch", "keyboard", "mouse",
                          "shortcuts", "appearance", "privacy"};
    QStringList shipped;
    for (const SettingsTab tab : SettingsTabs::allCases()) {
        const QString name = SettingsTabs::rawValue(tab);
        EXPECT_EQ(SettingsTabs::fromRawValue(name), tab);
        if (raw.contains(name))
            shipped << name;
    }
    EXPECT_EQ(shipped, raw);
    EXPECT_EQ(SettingsTabs::fromRawValue(QStringLiteral("General")), std::nullopt);
    EXPECT_EQ(SettingsTabs::fromRawValue(QStringLiteral("sync")), std::nullopt);
    EXPECT_EQ(SettingsTabs::title(SettingsTab::kavoList), QStringLiteral("Kavo List"));
    EXPECT_EQ(SettingsTabs::symbol(SettingsTab::mouse), QStringLiteral("computermouse"));

    const struct {
        std::optional<QString> identity;
        QStringList arguments;
        const char* weather;
    } runs[] = {
        {QStringLiteral("com.varnoli.tolvane"), {}, "Weather & Calendar"},
        {QStringLiteral("com.varnoli.check"),
         {QStringLiteral("--floating-tools")},
         "Weather & Calendar"},
        {QStringLiteral("com.varnoli.check"), {}, "Weather"},
        {std::nullopt, {}, "Weather"},
    };
    for (const auto& run : runs) {
        setIdentity(run.identity);
        setArguments(run.arguments);
        EXPECT_EQ(SettingsTabs::title(SettingsTab::weather), QString::fromUtf8(run.weather));
        EXPECT_EQ(SettingsTabs::title(SettingsTab::calendar), QStringLiteral("Calendar"));
    }
}

TEST_F(RunKindsTest, BackgroundCallbacksRunOnTheMainThreadOnlyWithData)
{
    int ran = 0;
    QByteArray got;
    BackgroundCallbacks::onMain([&] { ++ran; })(false, QStringLiteral("denied"));
    BackgroundCallbacks::loadedData([&](QByteArray d) { got = d; })(std::nullopt,
                                                                    QStringLiteral("failed"));
    BackgroundCallbacks::loadedData([&](QByteArray d) { got = d; })(QByteArray("png"),
                                                                    std::nullopt);
    BackgroundCallbacks::ignoreAuthorization(true, std::nullopt);
    EXPECT_EQ(ran, 0) << "nothing runs before the main thread gets to it";
    QCoreApplication::processEvents();
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(got, QByteArray("png"));
}

TEST_F(RunKindsTest, DiagnosticsLogUnrecordedSnapshotsAsDash)
{
    IsolationDiagnostics::resetForTesting();
    IsolationDiagnostics::log();
    const auto lines = sim.log->messages(QStringLiteral("shelf"));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], QStringLiteral("permissions before sandbox: -"));
    EXPECT_EQ(lines[1], QStringLiteral("permissions after sandbox: -"));
    EXPECT_EQ(lines[2],
              QStringLiteral(
                  "permissions now: accessibility=true screenRecording=true menuBarList=true"));
}

TEST_F(RunKindsTest, CheckAndCaptureRunsStandAlone)
{
    const struct {
        const char* name;
        QStringList arguments;
        QString variable;
        bool standsAlone;
    } cases[] = {
        {"plain run", {}, {}, false},
        {"a prototype that shows tools", {"--floating-tools"}, {}, false},
        {"model self-test", {"--selftest"}, {}, true},
        {"paste self-test", {"--paste-selftest"}, {}, true},
        {"UI self-check", {"--floating-selftest"}, {}, true},
        {"calculator probe", {"--floating-repro"}, {}, true},
        {"timer probe", {"--floating-timer-spaces"}, {}, true},
        {"item dump", {"--dump-items"}, {}, true},
        {"live Shelf check", {"--shelf-livecheck"}, {}, true},
        {"only whole arguments", {"--selftest=1"}, {}, false},
        {"snapshot", {}, QStringLiteral("APP_SNAPSHOT"), true},
        {"sample data", {}, QStringLiteral("APP_SEED"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sim.process->environment.clear();
        setArguments(c.arguments);
        if (!c.variable.isEmpty())
            setEnv(c.variable, QStringLiteral("1"));
        EXPECT_EQ(RunKinds::isCheckOrCaptureRun(), c.standsAlone);
    }
}
