#include "App/AppDelegate.h"

#include "App/AppModel.h"
#include "App/FloatingToolsSetup.h"
#include "App/FolderAccessNotice.h"
#include "App/NavigationWiring.h"
#include "App/SettingsBridge.h"
#include "App/SettingsWindow.h"
#include "App/ToolTable.h"
#include "AppSupport/AppStoreOverride.h"
#include "AppSupport/LaunchLog.h"
#include "AppSupport/RunKinds.h"
#include "Calculator/CalculatorPanelController.h"
#include "Calendar/CalendarModel.h"
#include "Calendar/CalendarPanelController.h"
#include "Clipboard/ClipboardPanelController.h"
#include "Clipboard/ClipboardPaster.h"
#include "Currency/CurrencyPanelController.h"
#include "Floating/Panels/FloatingTools.h"
#include "Floating/Pieces/HoverHints.h"
#include "Floating/StatusItems/StatusItems.h"
#include "Floating/StatusItems/Updates.h"
#include "KavoDock/FloatingKavoDock.h"
#include "KavoDock/KavoDockModel.h"
#include "KavoDock/KavoDockPanel.h"
#include "KavoDock/KavoShareModel.h"
#include "KavoList/KavoListPanelController.h"
#include "Navigation/CapsuleNavigation.h"
#include "Navigation/GlobalShortcuts.h"
#include "Navigation/ModuleBar.h"
#include "Onboarding/OnboardingContent.h"
#include "Onboarding/OnboardingController.h"
#include "Onboarding/OnboardingState.h"
#include "Platform/Application.h"
#include "Platform/LaunchAtLogin.h"
#include "Platform/MenuBarItems.h"
#include "Platform/Platform.h"
#include "Platform/ProcessInfo.h"
#include "Platform/StatusBar.h"
#include "Platform/System.h"
#include "SelfCheck/FloatingCalculatorSelfTest.h"
#include "SelfCheck/KavoListPasteSelfTest.h"
#include "SelfCheck/SeedData.h"
#include "SelfCheck/SelfTest.h"
#include "SelfCheck/ShelfLiveCheck.h"
#include "SelfCheck/Snapshot.h"
#include "Shelf/DumpItems.h"
#include "Shelf/LiveShelf.h"
#include "Shelf/MenuBarAllowList.h"
#include "Shelf/MenuBarController.h"
#include "Shelf/OrganizerModel.h"
#include "Timer/TimerPanelController.h"
#include "Weather/WeatherPanelController.h"
#include "WorldClock/WorldClockPanelController.h"

#include <QTimer>

const QByteArray AppDelegate::prototypeRefusal =
    "Floating calculator prototype refused: run it with its own bundle ID and APP_STORE set to a "
    "scratch directory, never as com.varnoli.tolvane.\n";

bool AppDelegate::refusesPrototypeLaunch()
{
    return RunKinds::isPrototypeLaunch() && !RunKinds::isIsolated();
}

namespace {
// What the self-check and snapshot modes get of the app.
SelfCheckContext selfCheckContext(AppModel& model)
{
    SelfCheckContext context;
    context.owner = &model;
    context.organizer = &model.organizer();
    context.clipboard = &model.clipboard();
    context.kavoList = &model.kavoList();
    context.calendar = &model.calendar();
    context.timer = &model.timer();
    context.currency = &model.currency();
    context.calculator = &model.calculator();
    context.privacy = &model.privacy();
    context.worldClock = &model.worldClock();
    context.weather = &model.weather();
    context.kavoDock = model.kavoDock();
    for (const ToolDescriptor& row : ToolTable::rows()) {
        if (row.setOn)
            context.turnToolSwitch.insert(
                row.settingsTab, [&model, setOn = row.setOn](bool on) { setOn(model, on); });
    }
    // The pages with no floating tool that have a switch (Weather & Calendar's calendar half).
    for (const PageDescriptor& row : ToolTable::pages()) {
        if (row.setOn)
            context.turnToolSwitch.insert(
                row.page, [&model, setOn = row.setOn](bool on) { setOn(model, on); });
    }
    context.syncEnabled = [&model] { return model.syncEnabled(); };
    context.setSyncEnabled = [&model](bool enabled) { model.setSyncEnabled(enabled); };
    context.openSettings = [] { SettingsBridge::open(); };
    context.openSettingsBeside = [](std::optional<Platform::ScreenRect> frame) {
        SettingsBridge::open(frame);
    };
    context.selectSettingsTab = [](SettingsTab tab) { SettingsBridge::selectTab(tab); };
    context.settingsTab = [&model] { return model.settingsTab(); };
    context.settingsWindow = []() -> QWidget* { return SettingsBridge::window(); };
    context.presentNotification = [] { return AppDelegate::notificationPresentationOptions; };
    context.showUsageHints = [&model] { return model.showUsageHints(); };
    context.setShowUsageHints = [&model](bool show) { model.setShowUsageHints(show); };
    return context;
}
} // namespace

void AppDelegate::applicationDidFinishLaunching()
{
    auto& process = Platform::process();
    auto& application = Platform::application();

    if (refusesPrototypeLaunch()) {
        process.writeStandardError(prototypeRefusal);
        process.exit(2);
        return;
    }

    OnboardingState::noteLaunch();

    const bool regular = AppStoreOverride::isOverridden() && !RunKinds::hasFloatingTools();
    application.setActivationPolicy(regular ? Platform::Application::ActivationPolicy::regular
                                            : Platform::Application::ActivationPolicy::accessory);
    // Local notifications show while the app is active on Linux anyway; nothing to register.

    StatusItems::shared().installCore();
    CapsuleNavigation::shared().install();
    MenuBarController::shared().sectionHasItems = [](Tier tier) {
        return !AppModel::shared().organizer().items(tier).isEmpty();
    };
    MenuBarController::shared().reconcile();
    // The bar goes on screen before the models are built and the tools wired, which is most of
    // the launch. Whether we host the desktop's tray items decides where the items stand (tray
    // or bar window), so that is settled first; a Shelf that is switched off takes its items
    // away later in the launch, and then the bar waits for it.
    if (!AppStoreOverride::isOverridden() && OrganizerModel::shared().isEnabled()) {
        Platform::menuBarItems().isHosting();
        Platform::statusBar().showPendingNow();
    }
    if (afterStatusBar)
        afterStatusBar();

    AppModel& model = AppModel::shared();
    HoverHints::shared().setUsageHintsSwitch([] { return AppModel::shared().showUsageHints(); });
    SettingsBridge::configure(&model);
    NavigationWiring::configure(model);
    ModuleBar::shared().configure(&model);
    ClipboardPanelController::shared().configure(&model);
    ClipboardPaster::startTrackingOtherApps();
    KavoListPanelController::shared().configure(&model);
    CalendarPanelController::shared().configure(&model, &model.calendar());
    TimerPanelController::shared().configure(&model);
    CurrencyPanelController::shared().configure(&model);
    CalculatorPanelController::shared().configure(&model);

    FloatingToolsSetup::configure(model);

    if (RunKinds::hasFloatingTools()) {
        auto& shortcuts = GlobalShortcuts::shared();
        shortcuts.installHandler();
        shortcuts.registerAll();
        shortcuts.observeToolSwitches();
    }
    // Onboarding shows the active shortcuts in the words a person reads them in.
    OnboardingShortcuts::shared().activeText = [](const QString& raw) -> std::optional<QString> {
        const auto action = ShortcutActions::fromRawValue(raw);
        if (!action)
            return std::nullopt;
        const auto combo = GlobalShortcuts::shared().activeCombo(*action);
        return combo ? std::optional<QString>(combo->linuxText()) : std::nullopt;
    };
    QObject::connect(&GlobalShortcuts::shared(), &GlobalShortcuts::changed,
                     &OnboardingShortcuts::shared(), &OnboardingShortcuts::notifyChanged,
                     Qt::UniqueConnection);

    KavoDockPanelController::shared().configure(&model);
    FloatingKavoDock::shared().start(model.kavoDock(), model.kavoShare());
    WorldClockPanelController::shared().configure(&model);
    WeatherPanelController::shared().configure(&model);
    // What the stores could not open they keep in memory; the user hears of it once.
    if (RunKinds::hasFloatingTools())
        FolderAccessNotice::showIfNeeded();

    // Launch modes: the first that matches runs, and only it.
    const SelfCheckContext checks = selfCheckContext(model);
    if (process.hasArgument(QStringLiteral("--paste-selftest"))) {
        KavoListPasteSelfTest::run(model.clipboard(), model.kavoList());
    } else if (process.hasArgument(QStringLiteral("--floating-timer-spaces"))) {
        process.setStandardOutputLineBuffered();
        QTimer::singleShot(0, &model,
                           [checks] { FloatingCalculatorSelfTest::runTimerSpaces(checks); });
    } else if (process.hasArgument(QStringLiteral("--floating-repro"))) {
        process.setStandardOutputLineBuffered();
        QTimer::singleShot(0, &model, [checks] { FloatingCalculatorSelfTest::runRepro(checks); });
    } else if (process.hasArgument(QStringLiteral("--floating-selftest"))) {
        process.setStandardOutputLineBuffered();
        QTimer::singleShot(0, &model, [checks] { FloatingCalculatorSelfTest::run(checks); });
    } else if (RunKinds::hasFloatingTools()) {
        Platform::launchAtLogin().renewRegistration();
        if (RunKinds::isPrototypeLaunch())
            FloatingTools::showRequestedAtLaunch();
        LaunchLog::record(QStringLiteral("AppDelegate.scheduleWelcomeCheck"));
        QTimer::singleShot(welcomeDelayMilliseconds, &model, &AppDelegate::welcomeCheck);
    }

    if (AppStoreOverride::isOverridden()) {
        // A scratch prototype run may still work on the real bar; the live Shelf decides.
        if (RunKinds::isPrototypeLaunch()) {
            LiveShelf::startIfRequested(model.organizer());
            // The live Shelf check of a scratch prototype run works on fixture tray items.
            if (process.hasArgument(QStringLiteral("--shelf-livecheck")))
                ShelfLiveCheck::runIfRequested(model.organizer());
        }
        if (!RunKinds::hasFloatingTools())
            application.activate();
    } else {
        LiveShelf::startIfRequested(model.organizer());
        ShelfLiveCheck::runIfRequested(model.organizer());
        model.applyFeatureSwitches(true);
    }

    Updates::shared().start();
    SeedData::insertIfRequested(checks);
    SelfTest::runIfRequested(checks);
    DumpItems::runIfRequested(model.organizer());
    Snapshot::runIfRequested(checks);
}

void AppDelegate::welcomeCheck()
{
    OnboardingController::shared().showWelcomeIfNeeded();
}

bool AppDelegate::applicationShouldHandleReopen(const QStringList& arguments)
{
    LaunchLog::record(QStringLiteral("AppDelegate.reopen"));
    if (RunKinds::hasFloatingTools() && !AppStoreOverride::isOverridden() &&
        !FloatingTools::showNamed(arguments))
        CapsuleNavigation::shared().show(false);
    return true;
}

void AppDelegate::applicationWillTerminate()
{
    LiveShelf::stop();
    if (Platform::System::isGeneration27OrLater() && !AppStoreOverride::isOverridden() &&
        AppModel::shared().organizer().fullDiskAccessPermission() == PermissionState::granted)
        MenuBarAllowList::apply({});
    auto& process = Platform::process();
    if (process.hasArgument(QStringLiteral("--selftest")))
        process.exit(SelfTest::exitCode());
}
