#include "App/AppModel.h"

#include "App/SyncFolderChoice.h"
#include "AppSupport/AppStoreOverride.h"
#include "AppSupport/LaunchLog.h"
#include "Calculator/CalculatorModel.h"
#include "Calendar/CalendarModel.h"
#include "Clipboard/ClipboardModel.h"
#include "Clipboard/ClipboardSync.h"
#include "Currency/CurrencyModel.h"
#include "InputSounds/InputSoundMonitor.h"
#include "InputSounds/InputSoundSettings.h"
#include "KavoDock/FloatingKavoDock.h"
#include "KavoDock/KavoDockModel.h"
#include "KavoDock/KavoDockPanel.h"
#include "KavoDock/KavoShareModel.h"
#include "KavoList/KavoListModel.h"
#include "KavoList/KavoListStore.h"
#include "KavoList/KavoListSync.h"
#include "Navigation/GlobalShortcuts.h"
#include "Navigation/ModuleBar.h"
#include "Platform/Notifications.h"
#include "Platform/Pasteboard.h"
#include "Platform/Platform.h"
#include "Platform/ProcessInfo.h"
#include "Platform/StatusBar.h"
#include "Platform/UserDefaults.h"
#include "Privacy/PrivacyLockModel.h"
#include "Shelf/MenuBarController.h"
#include "Shelf/OrganizerModel.h"
#include "SyncFolderKit/SyncDriver.h"
#include "SyncFolderKit/SyncHealth.h"
#include "SyncFolderKit/SyncStorage.h"
#include "Timer/TimerModel.h"
#include "TimerKit/TimerDisplay.h"
#include "Weather/WeatherModel.h"
#include "WorldClock/WorldClockModel.h"
#include "WorldClock/WorldClockSync.h"

#include <QFutureWatcher>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

namespace {

const QString settingsTabKey = QStringLiteral("settings.tab");
const QString syncEnabledKey = QStringLiteral("tolvane.sync.enabled");
const QString showUsageHintsKey = QStringLiteral("ui.showUsageHints");

std::unique_ptr<AppModel>& sharedModel()
{
    static std::unique_ptr<AppModel> model;
    return model;
}

} // namespace

AppModel& AppModel::shared()
{
    auto& model = sharedModel();
    if (!model)
        model.reset(new AppModel);
    return *model;
}

void AppModel::resetSharedForTesting()
{
    sharedModel().reset();
}

AppModel::AppModel()
{
    LaunchLog::record(QStringLiteral("AppModel.init"));
    // One device name for the whole run, so a renamed host never reads its own old file as a
    // peer's.
    const QString deviceName = Platform::process().hostName();
    auto& defaults = Platform::userDefaults();

    kavoShare_ = std::make_unique<KavoShareModel>(deviceName);

    settingsTab_ = SettingsTabs::fromRawValue(defaults.string(settingsTabKey).value_or(QString()))
                       .value_or(SettingsTab::general);
    syncEnabled_ = defaults.value(syncEnabledKey).value_or(QJsonValue()).isBool()
                       ? defaults.boolValue(syncEnabledKey)
                       : true;
    showUsageHints_ = defaults.value(showUsageHintsKey).value_or(QJsonValue()).isBool()
                          ? defaults.boolValue(showUsageHintsKey)
                          : true;

    const QString pasteboard =
        AppStoreOverride::isOverridden() ? selfTestPasteboard : generalPasteboard;
    clipboard_ = std::make_unique<ClipboardModel>(ClipboardStore::makeContainer(),
                                                  Platform::pasteboard().named(pasteboard));
    clipboard_->onShortcutsNeedRegistering = [] { GlobalShortcuts::shared().registerAll(); };
    kavoListContainer_ = KavoListStore::makeContainer();
    kavoList_ = std::make_unique<KavoListModel>(kavoListContainer_.get(), clipboard_.get());
    calendar_ = std::make_unique<CalendarModel>();
    LaunchLog::record(QStringLiteral("CalendarModel.init"));
    timer_ = std::make_unique<TimerModel>();
    currency_ = std::make_unique<CurrencyModel>();
    LaunchLog::record(QStringLiteral("CurrencyModel.init"));
    calculator_ = std::make_unique<CalculatorModel>();
    LaunchLog::record(QStringLiteral("CalculatorModel.init"));
    privacy_ = std::make_unique<PrivacyLockModel>();
    kavoDock_ = std::make_unique<KavoDockModel>();
    const QString dataDirectory = DataDirectory::location();
    KavoDockModel::removeRetiredSyncStore(dataDirectory);
    worldClock_ = std::make_unique<WorldClockModel>();
    weather_ = std::make_unique<WeatherModel>();
    clipboardSync_ = std::make_unique<ClipboardSync>(
        clipboard_.get(), deviceName, dataDirectory + u'/' + ClipboardDeletions::fileName);
    kavoListSync_ =
        std::make_unique<KavoListSync>(kavoListContainer_.get(), dataDirectory, deviceName);
    worldClockSync_ = std::make_unique<WorldClockSync>(worldClock_.get(), deviceName);
    // A sync write that met a full disk has the storage check run at once.
    connect(clipboardSync_.get(), &ClipboardSync::storageFull, this,
            &AppModel::storageFullReported);
    connect(kavoListSync_.get(), &KavoListSync::storageFull, this, &AppModel::storageFullReported);
    connect(worldClockSync_.get(), &WorldClockSync::storageFull, this,
            &AppModel::storageFullReported);
    connect(kavoShare_.get(), &KavoShareModel::changed, this, [this] {
        const bool waits = kavoShare_->waitingForSpace();
        if (waits && !shareWaitedForSpace_)
            storageFullReported();
        shareWaitedForSpace_ = waits;
    });

    // Switching the clipboard on while sync is on starts its poller; switching it off leaves a
    // running poller alone.
    connect(clipboard_.get(), &ClipboardModel::isEnabledChanged, this, [this] {
        if (syncEnabled_ && clipboard_->isEnabled() && !AppStoreOverride::isOverridden())
            clipboardSync_->startSync();
    });

    QPointer<AppModel> self(this);
    // Switching the world clock on while sync is on starts its poll at once.
    connect(worldClock_.get(), &WorldClockModel::enabledChanged, this, [this] {
        if (worldClock_->isEnabled() && syncEnabled_ && !AppStoreOverride::isOverridden() &&
            !worldClockSync_->hasPollTimer())
            worldClockSync_->startSync();
    });
    // The Timer's menu-bar text follows the model's tick; the icon has no timer of its own.
    ModuleBar::shared().timerIconText = [self]() -> std::optional<QString> {
        if (!self)
            return std::nullopt;
        const TimerModel& timer = self->timer();
        const double now = timer.now();
        return TimerKit::TimerDisplay::iconText(
            TimerKit::ActiveTimerSelection::mostUrgent(timer.sessions(), now), now);
    };
    connect(timer_.get(), &TimerModel::sessionsChanged, this,
            [] { ModuleBar::shared().updateTimerIcon(); });
    organizer().onOwnModuleTiersChanged = [self] {
        if (self)
            ModuleBar::shared().applyVisibility();
    };

    // Kavo Share tells the truth about where shared items go: only a sync program that carries
    // the folder takes them to the other computers.
    const auto tellShare = [this] {
        const auto& choice = SyncFolderChoice::shared();
        kavoShare_->setFolderStatus(choice.carrier().has_value(), choice.folder());
    };
    connect(&SyncFolderChoice::shared(), &SyncFolderChoice::changed, this, tellShare);
    SyncFolderChoice::shared().refresh();
    tellShare();

    if (!AppStoreOverride::isOverridden())
        applySyncEnabled();
    QTimer::singleShot(0, this, [] { InputSoundMonitor::shared().apply(); });
}

AppModel::~AppModel()
{
    // The Shelf model may already be gone at the end of the process; its callback holds this
    // model weakly, so there is nothing to undo.
}

void AppModel::releaseShared()
{
    auto& model = sharedModel();
    // A sync pass still at work in the sync folder (a slow or stalled disk) is not waited for:
    // the syncs are left to the process's end, which is near, and would only publish again
    // next time; the stores are written without them.
    if (model && SyncDriver::passesUnderway() > 0) {
        (void)model->worldClockSync_.release();
        (void)model->kavoListSync_.release();
        (void)model->clipboardSync_.release();
    }
    model.reset();
}

OrganizerModel& AppModel::organizer() const
{
    return OrganizerModel::shared();
}

void AppModel::setSettingsTab(SettingsTab tab)
{
    const bool differs = tab != settingsTab_;
    settingsTab_ = tab;
    if (!AppStoreOverride::isOverridden())
        Platform::userDefaults().setString(settingsTabKey, SettingsTabs::rawValue(tab));
    if (differs) {
        emit settingsTabChanged();
        emit changed();
    }
}

void AppModel::setSyncEnabled(bool enabled)
{
    if (enabled == syncEnabled_)
        return;
    syncEnabled_ = enabled;
    Platform::userDefaults().setBool(syncEnabledKey, enabled);
    emit syncEnabledChanged();
    emit changed();
    applySyncEnabled();
}

void AppModel::setShowUsageHints(bool show)
{
    const bool differs = show != showUsageHints_;
    showUsageHints_ = show;
    Platform::userDefaults().setBool(showUsageHintsKey, show);
    if (differs) {
        emit showUsageHintsChanged();
        emit changed();
    }
}

void AppModel::suspendSync()
{
    stopICloudCheck();
    kavoShare_->stop();
    clipboardSync_->stopSync();
    kavoListSync_->stopSync();
    worldClockSync_->stopSync();
}

void AppModel::resumeSync()
{
    // Test runs never start the syncs on their own, here as at launch.
    if (!AppStoreOverride::isOverridden())
        applySyncEnabled();
}

void AppModel::applySyncEnabled()
{
    if (syncEnabled_) {
        startICloudCheck();
        kavoShare_->start();
        if (clipboard_->isEnabled())
            clipboardSync_->startSync();
        kavoListSync_->startSync();
        if (worldClock_->isEnabled())
            worldClockSync_->startSync();
    } else {
        stopICloudCheck();
        kavoShare_->stop();
        clipboardSync_->stopSync();
        kavoListSync_->stopSync();
        worldClockSync_->stopSync();
    }
}

void AppModel::startICloudCheck()
{
    if (iCloudCheckTimer_)
        return;
    checkICloudSpace();
    iCloudCheckTimer_ = std::make_unique<QTimer>();
    iCloudCheckTimer_->setInterval(iCloudCheckIntervalMilliseconds);
    connect(iCloudCheckTimer_.get(), &QTimer::timeout, this, &AppModel::checkICloudSpace);
    paceICloudCheck();
}

void AppModel::paceICloudCheck()
{
    if (!iCloudCheckTimer_)
        return;
    const auto container = SyncStorage::shared().container();
    const bool polls = iCloudFull_ || (container && !container->errorsComeFromWrites());
    if (!polls)
        iCloudCheckTimer_->stop();
    else if (!iCloudCheckTimer_->isActive())
        iCloudCheckTimer_->start();
}

void AppModel::stopICloudCheck()
{
    iCloudCheckTimer_.reset();
    ++iCloudGeneration_;
    if (iCloudFull_) {
        iCloudFull_ = false;
        emit iCloudFullChanged();
        emit changed();
    }
}

void AppModel::checkICloudSpace()
{
    const QString device = Platform::process().hostName();
    const quint64 generation = ++iCloudGeneration_;
    ++iCloudChecksInFlight_;
    auto* watcher = new QFutureWatcher<bool>(this);
    connect(watcher, &QFutureWatcher<bool>::finished, this, [this, watcher, generation] {
        --iCloudChecksInFlight_;
        takeICloudResult(generation, watcher->result());
        watcher->deleteLater();
    });
    // The check outlives the model when it is torn down mid-check, so the task holds values
    // only: a copy of the share's store (its root provider holds no model) and its device name.
    SpaceProbe probe = spaceProbe_;
    if (!probe) {
        probe = [store = kavoShare_->store(),
                 shareDevice = kavoShare_->deviceName()](const QString& deviceName) {
            QStringList files = SyncHealth::ownFiles(deviceName, SyncStorage::shared());
            files << store.pendingUploadFiles(shareDevice);
            return SyncHealth::isICloudFull(files);
        };
    }
    // A storage probe can hang on a stuck folder; on its own pool it never holds up painting,
    // which keeps the global pool to one thread.
    // Its thread stays: one made again for each minute's check would wake the app twice more.
    static QThreadPool& probes = []() -> QThreadPool& {
        static QThreadPool pool;
        pool.setExpiryTimeout(-1);
        return pool;
    }();
    watcher->setFuture(
        QtConcurrent::run(&probes, [probe = std::move(probe), device] { return probe(device); }));
}

void AppModel::storageFullReported()
{
    if (iCloudCheckTimer_)
        checkICloudSpace();
}

void AppModel::takeICloudResult(quint64 generation, bool full)
{
    // A result from before sync was switched off, or overtaken by a newer check, is dropped.
    if (generation == iCloudGeneration_ && iCloudCheckTimer_ && full != iCloudFull_) {
        iCloudFull_ = full;
        paceICloudCheck();
        emit iCloudFullChanged();
        emit changed();
        if (full)
            notifyICloudFull();
    }
}

void AppModel::notifyICloudFull()
{
    auto& notifications = Platform::notifications();
    if (!notifications.mayPost())
        return;
    notifications.post(
        {QStringLiteral("tolvane.icloud-full"), storageFullTitle, storageFullDetail, true});
}

void AppModel::applyFeatureSwitches(bool initial)
{
    LaunchLog::record(QStringLiteral("AppModel.applyFeatureSwitches"));
    if (organizer().isEnabled())
        organizer().startScanning();
    else
        MenuBarController::shared().stop();
    // The bar goes on screen before the rates are asked for: the first request loads the
    // network and TLS stack, which is no reason to keep the bar waiting. The Shelf's scan
    // came first, since it decides whether the items stand in a tray or in the bar window.
    if (initial)
        Platform::statusBar().showPendingNow();
    if (currency_->isEnabled()) {
        LaunchLog::record(QStringLiteral("CurrencyModel.startPolling"));
        currency_->startPolling();
    }
    clipboard_->applyAccess(true);
}
