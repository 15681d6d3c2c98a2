#include "App/AppDelegate.h"
#include "App/AppModel.h"
#include "App/AppTestFixture.h"
#include "App/TolvaneApp.h"
#include "Floating/Pieces/HoverHints.h"
#include "Navigation/CapsuleNavigation.h"
#include "Navigation/GlobalShortcuts.h"
#include "Onboarding/OnboardingController.h"
#include "Onboarding/OnboardingState.h"
#include "Shelf/OrganizerModel.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString shipping = QStringLiteral("com.varnoli.tolvane");
const QString other = QStringLiteral("com.varnoli.check");

// The whole sequence of the shipping app outside a test run, in order.
const QStringList fullLaunch{"OnboardingState.noteLaunch",
                             "StatusItems.installCore",
                             "CapsuleNavigation.install",
                             "MenuBarController.reconcile",
                             "AppModel.init",
                             "SettingsBridge.configure",
                             "ModuleBar.configure",
                             "ClipboardPanelController.configure",
                             "ClipboardPaster.startTrackingOtherApps",
                             "KavoListPanelController.configure",
                             "CalendarPanelController.configure",
                             "TimerPanelController.configure",
                             "CurrencyPanelController.configure",
                             "CalculatorPanelController.configure",
                             "FloatingTools.configure",
                             "GlobalShortcuts.installHandler",
                             "GlobalShortcuts.registerAll",
                             "GlobalShortcuts.observeToolSwitches",
                             "KavoDockPanelController.configure",
                             "FloatingKavoDock.start",
                             "WorldClockPanelController.configure",
                             "WeatherPanelController.configure",
                             "AppDelegate.scheduleWelcomeCheck",
                             "LiveShelf.startIfRequested",
                             "ShelfLiveCheck.runIfRequested",
                             "AppModel.applyFeatureSwitches",
                             "OrganizerModel.startScanning",
                             "Updates.start",
                             "SeedData.insertIfRequested",
                             "SelfTest.runIfRequested",
                             "DumpItems.runIfRequested",
                             "Snapshot.runIfRequested"};

QStringList without(QStringList list, const QStringList& removed)
{
    for (const auto& r : removed)
        list.removeAll(r);
    return list;
}

} // namespace

class LaunchSequenceTest : public AppTestFixture {
protected:
    // The launch sequence's own calls; what the models do while they are built is the app
    // model's business and checked with it.
    QStringList launch()
    {
        AppDelegate().applicationDidFinishLaunching();
        QStringList steps;
        const QStringList extra{"FloatingTools.showRequestedAtLaunch", "KavoListPasteSelfTest.run",
                                "FloatingCalculatorSelfTest.run"};
        for (const auto& call : sim.log->messages(QStringLiteral("launch"))) {
            if (fullLaunch.contains(call) || extra.contains(call))
                steps << call;
        }
        return steps;
    }
};

TEST_F(LaunchSequenceTest, ShippingAppRunsEveryStepInOrder)
{
    setIdentity(shipping);
    EXPECT_EQ(launch(), fullLaunch);
    EXPECT_EQ(sim.application->policy, Platform::Application::ActivationPolicy::accessory);
    EXPECT_EQ(sim.application->activations, 0);
    EXPECT_FALSE(sim.process->exitStatus.has_value());
    EXPECT_EQ(QString::fromUtf8(sim.process->standardError),
              QStringLiteral("ONBOARDING launch: welcome notSeen\n"));
}

TEST_F(LaunchSequenceTest, TheBarGoesUpBeforeTheModelsAreBuilt)
{
    const struct {
        const char* name;
        bool store;
        bool shelfOn;
        int showsBeforeModels;
    } cases[] = {
        {"shipping app with the Shelf on", false, true, 1},
        // A Shelf switched off takes its items out of the bar later in the launch.
        {"shipping app with the Shelf off", false, false, 0},
        {"scratch store", true, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sim = Platform::sim::installSimulations();
        sim.paths->setRoot(scratch.path());
        dropLaunch();
        setIdentity(shipping);
        if (c.store)
            setEnv(QStringLiteral("APP_STORE"), scratch.filePath(QStringLiteral("store")));
        sim.defaults->standard().setBool(OrganizerModel::enabledKey, c.shelfOn);
        OrganizerModel::resetSharedForTesting();

        AppDelegate delegate;
        int shows = -1;
        QStringList stepsSoFar;
        delegate.afterStatusBar = [&] {
            shows = sim.statusBar->pendingShows;
            stepsSoFar = sim.log->messages(QStringLiteral("launch"));
        };
        delegate.applicationDidFinishLaunching();
        EXPECT_EQ(shows, c.showsBeforeModels);
        EXPECT_TRUE(stepsSoFar.contains(QStringLiteral("MenuBarController.reconcile")));
        EXPECT_FALSE(stepsSoFar.contains(QStringLiteral("AppModel.init")));
        OrganizerModel::resetSharedForTesting();
    }
}

TEST_F(LaunchSequenceTest, APrototypeThatIsNotIsolatedStopsAtOnce)
{
    for (const auto& store :
         {std::optional<QString>(), std::optional<QString>(QStringLiteral("/tmp/x"))}) {
        SCOPED_TRACE(store.value_or(QStringLiteral("no store")).toStdString());
        sim = Platform::sim::installSimulations();
        setIdentity(shipping);
        setArguments({QStringLiteral("--floating-tools")});
        if (store)
            setEnv(QStringLiteral("APP_STORE"), *store);
        EXPECT_TRUE(launch().isEmpty());
        EXPECT_EQ(sim.process->exitStatus, 2);
        EXPECT_EQ(sim.process->standardError,
                  QByteArray("Floating calculator prototype refused: run it with its own bundle ID "
                             "and APP_STORE "
                             "set to a scratch directory, never as com.varnoli.tolvane.\n"));
        EXPECT_FALSE(sim.application->policyWasSet);
    }
}

TEST_F(LaunchSequenceTest, EachKindOfRunTakesItsOwnRoad)
{
    const struct {
        const char* name;
        QString identity;
        QStringList arguments;
        bool store;
        Platform::Application::ActivationPolicy policy;
        int activations;
        QStringList calls;
    } cases[] = {
        {"isolated prototype shows its tools",
         other,
         {QStringLiteral("--floating-calculator")},
         true,
         Platform::Application::ActivationPolicy::accessory,
         0,
         [] {
             // The live Shelf may work on the real bar in a scratch prototype run.
             auto calls = without(fullLaunch,
                                  {"ShelfLiveCheck.runIfRequested", "AppModel.applyFeatureSwitches",
                                   "CurrencyModel.startPolling"});
             calls.insert(calls.indexOf("AppDelegate.scheduleWelcomeCheck"),
                          "FloatingTools.showRequestedAtLaunch");
             return calls;
         }()},
        {"plain test run looks like an ordinary app",
         other,
         {},
         true,
         Platform::Application::ActivationPolicy::regular,
         1,
         without(fullLaunch, {"GlobalShortcuts.installHandler", "GlobalShortcuts.registerAll",
                              "GlobalShortcuts.observeToolSwitches",
                              "AppDelegate.scheduleWelcomeCheck", "LiveShelf.startIfRequested",
                              "ShelfLiveCheck.runIfRequested", "AppModel.applyFeatureSwitches",
                              "OrganizerModel.startScanning", "CurrencyModel.startPolling"})},
        {"shipping app with a scratch store applies no switches",
         shipping,
         {},
         true,
         Platform::Application::ActivationPolicy::accessory,
         0,
         without(fullLaunch, {"LiveShelf.startIfRequested", "ShelfLiveCheck.runIfRequested",
                              "AppModel.applyFeatureSwitches", "OrganizerModel.startScanning",
                              "CurrencyModel.startPolling"})},
        {"only the first launch mode runs",
         other,
         {QStringLiteral("--floating-selftest"), QStringLiteral("--paste-selftest")},
         true,
         Platform::Application::ActivationPolicy::accessory,
         0,
         [] {
             // A self-check run asks the live Shelf too, which declines it.
             auto calls = without(fullLaunch,
                                  {"AppDelegate.scheduleWelcomeCheck",
                                   "ShelfLiveCheck.runIfRequested", "AppModel.applyFeatureSwitches",
                                   "OrganizerModel.startScanning", "CurrencyModel.startPolling"});
             calls.insert(calls.indexOf("KavoDockPanelController.configure") + 4,
                          "KavoListPasteSelfTest.run");
             return calls;
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sim = Platform::sim::installSimulations();
        sim.paths->setRoot(scratch.path());
        dropLaunch();
        setIdentity(c.identity);
        setArguments(c.arguments);
        if (c.store)
            setEnv(QStringLiteral("APP_STORE"), scratch.filePath(QStringLiteral("store")));
        EXPECT_EQ(launch(), c.calls);
        EXPECT_EQ(sim.application->policy, c.policy);
        EXPECT_EQ(sim.application->activations, c.activations);
    }
}

TEST_F(LaunchSequenceTest, ReopenShowsTheCapsuleOnlyOutsideTestRuns)
{
    const struct {
        QString identity;
        bool store;
        bool shows;
    } cases[] = {{shipping, false, true}, {shipping, true, false}, {other, false, false}};
    for (const auto& c : cases) {
        sim = Platform::sim::installSimulations();
        setIdentity(c.identity);
        if (c.store)
            setEnv(QStringLiteral("APP_STORE"), scratch.path());
        EXPECT_TRUE(AppDelegate().applicationShouldHandleReopen());
        EXPECT_EQ(sim.log->messages(QStringLiteral("navigation"))
                      .filter(QStringLiteral("show fromMenuBar=false"))
                      .size(),
                  c.shows ? 1 : 0);
        CapsuleNavigation::resetSharedForTesting();
    }
    EXPECT_FALSE(AppDelegate::applicationShouldTerminateAfterLastWindowClosed());
    EXPECT_EQ(AppDelegate::notificationPresentationOptions, 26);
}

TEST_F(LaunchSequenceTest, QuitUnderSelftestExitsWithItsCode)
{
    setIdentity(other);
    AppDelegate().applicationWillTerminate();
    EXPECT_FALSE(sim.process->exitStatus.has_value());
    setArguments({QStringLiteral("--selftest")});
    AppDelegate().applicationWillTerminate();
    // A quit before the self-test reached its end is no success.
    EXPECT_EQ(sim.process->exitStatus, 1);
    EXPECT_EQ(sim.log->messages(QStringLiteral("launch")).first(),
              QStringLiteral("LiveShelf.stop"));
}

TEST_F(LaunchSequenceTest, WelcomeCheckReadsTheStatusWhenItRuns)
{
    OnboardingState::shared().set(OnboardingState::WelcomeStatus::completed);
    AppDelegate::welcomeCheck();
    EXPECT_TRUE(sim.process->standardError.isEmpty());
    EXPECT_EQ(OnboardingController::shared().panel(), nullptr);
    OnboardingState::shared().set(OnboardingState::WelcomeStatus::notSeen);
    AppDelegate::welcomeCheck();
    EXPECT_EQ(sim.process->standardError, QByteArray("ONBOARDING shown: Welcome Setup\n"));
    ASSERT_NE(OnboardingController::shared().panel(), nullptr);
    EXPECT_TRUE(OnboardingController::shared().panel()->isVisible());
    OnboardingController::resetForTesting();
}

TEST_F(LaunchSequenceTest, CheckForUpdatesNeedsAFeedAndARealRun)
{
    const struct {
        QString identity;
        bool feed, store;
        QStringList arguments;
        bool shown;
    } cases[] = {
        {shipping, true, false, {}, true},
        {shipping, false, false, {}, false},
        {shipping, true, true, {}, false},
        {QStringLiteral("com.varnoli.tolvane.dev"), true, false, {}, false},
        {shipping, true, false, {QStringLiteral("--floating-tools")}, false},
    };
    for (const auto& c : cases) {
        sim = Platform::sim::installSimulations();
        setIdentity(c.identity);
        setArguments(c.arguments);
        if (c.feed)
            sim.bundle->infoValue.insert(QStringLiteral("UpdateFeedURL"),
                                         QStringLiteral("https://example.invalid/feed"));
        if (c.store)
            setEnv(QStringLiteral("APP_STORE"), scratch.path());
        EXPECT_EQ(TolvaneApp::showsCheckForUpdates(), c.shown);
    }
}
