#pragma once

#include "AppSupport/SettingsTab.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>

class OrganizerModel;
class ClipboardModel;
class KavoListModel;
class KavoListStore;
class CalendarModel;
class TimerModel;
class CurrencyModel;
class CalculatorModel;
class PrivacyLockModel;
class KavoDockModel;
class KavoShareModel;
class WorldClockModel;
class WeatherModel;
class ClipboardSync;
class KavoListSync;
class WorldClockSync;

// The one registry of the app's feature models and the app-wide state: the settings page,
// the sync switch, whether the cloud storage is full and whether usage hints show. Built once,
// on first use of `shared()`, in a fixed order; main thread only.
class AppModel : public QObject {
    Q_OBJECT
public:
    // The named pasteboard test runs use instead of the user's clipboard.
    static inline const QString selfTestPasteboard =
        QStringLiteral("com.tolvane.selftest.clipboard");
    static inline const QString generalPasteboard = QStringLiteral("general");
    // While sync is on the storage is checked at once, then every minute; over a container
    // whose errors come only from the app's own writes, the minute's check runs only while the
    // storage is full: until then only a write can make it full, and every sync that writes
    // reports that at once (the share through its wait for space). Without a container nothing
    // can be full, and nothing is looked at either.
    static constexpr int iCloudCheckIntervalMilliseconds = 60'000;
    // The storage-full notice, as the notification and the settings window both show it.
    static inline const QString storageFullTitle =
        QStringLiteral("The disk of your sync folder is full");
    static inline const QString storageFullDetail = QStringLiteral(
        "Tolvane can't write its sync files, so your other computers don't get your latest "
        "changes. Everything stays saved on this computer, and syncing picks up again on its own "
        "once there's space. To free up space, remove files from the disk that holds your sync "
        "folder.");

    static AppModel& shared();
    static void resetSharedForTesting();
    // Ends the shared model while the application object still exists (the end of the run),
    // so its models never outlive the event loop they were made for.
    static void releaseShared();
    ~AppModel() override;

    OrganizerModel& organizer() const;
    ClipboardModel& clipboard() const { return *clipboard_; }
    KavoListModel& kavoList() const { return *kavoList_; }
    KavoListStore& kavoListContainer() const { return *kavoListContainer_; }
    CalendarModel& calendar() const { return *calendar_; }
    TimerModel& timer() const { return *timer_; }
    CurrencyModel& currency() const { return *currency_; }
    CalculatorModel& calculator() const { return *calculator_; }
    PrivacyLockModel& privacy() const { return *privacy_; }
    KavoDockModel* kavoDock() const { return kavoDock_.get(); }
    KavoShareModel* kavoShare() const { return kavoShare_.get(); }
    WorldClockModel& worldClock() const { return *worldClock_; }
    WeatherModel& weather() const { return *weather_; }
    ClipboardSync& clipboardSync() const { return *clipboardSync_; }
    KavoListSync& kavoListSync() const { return *kavoListSync_; }
    WorldClockSync& worldClockSync() const { return *worldClockSync_; }

    SettingsTab settingsTab() const { return settingsTab_; }
    // Written on every assignment, except while the APP_STORE override is on.
    void setSettingsTab(SettingsTab tab);
    bool syncEnabled() const { return syncEnabled_; }
    // Acts only on a change: writes "tolvane.sync.enabled", then starts or stops every sync.
    void setSyncEnabled(bool enabled);
    bool iCloudFull() const { return iCloudFull_; }
    bool showUsageHints() const { return showUsageHints_; }
    // Written on every assignment, also when unchanged.
    void setShowUsageHints(bool show);

    // Holds every sync still while the sync folder moves; `resumeSync` starts what the switches
    // ask for again, on the folder the container names by then.
    void suspendSync();
    void resumeSync();

    // Starts what the feature switches ask for: Shelf scanning, currency polling.
    void applyFeatureSwitches(bool initial);

    // Whether this device's sync files report a full storage; runs off the main thread.
    using SpaceProbe = std::function<bool(const QString& deviceName)>;
    void setSpaceProbeForTesting(SpaceProbe probe) { spaceProbe_ = std::move(probe); }
    bool hasICloudCheckTimerForTesting() const { return iCloudCheckTimer_ != nullptr; }
    bool iCloudCheckTimerRunsForTesting() const
    {
        return iCloudCheckTimer_ && iCloudCheckTimer_->isActive();
    }
    int iCloudChecksInFlightForTesting() const { return iCloudChecksInFlight_; }
    // One space check now, as the 60 s timer runs it.
    void checkICloudSpace();
    // A sync or a store met a full disk: checks at once instead of at the next minute.
    void storageFullReported();

signals:
    void changed();
    void settingsTabChanged();
    void syncEnabledChanged();
    void iCloudFullChanged();
    void showUsageHintsChanged();

private:
    AppModel();
    void applySyncEnabled();
    void startICloudCheck();
    void stopICloudCheck();
    void takeICloudResult(quint64 generation, bool full);
    void notifyICloudFull();
    void paceICloudCheck();

    std::unique_ptr<KavoShareModel> kavoShare_;
    SettingsTab settingsTab_ = SettingsTab::general;
    bool syncEnabled_ = true;
    bool iCloudFull_ = false;
    bool showUsageHints_ = true;
    std::unique_ptr<QTimer> iCloudCheckTimer_;
    // Grows with every check started and every stop, so a late result is recognised as stale.
    quint64 iCloudGeneration_ = 0;
    SpaceProbe spaceProbe_;
    int iCloudChecksInFlight_ = 0;
    bool shareWaitedForSpace_ = false;

    std::unique_ptr<ClipboardModel> clipboard_;
    std::unique_ptr<KavoListStore> kavoListContainer_;
    std::unique_ptr<KavoListModel> kavoList_;
    std::unique_ptr<CalendarModel> calendar_;
    std::unique_ptr<TimerModel> timer_;
    std::unique_ptr<CurrencyModel> currency_;
    std::unique_ptr<CalculatorModel> calculator_;
    std::unique_ptr<PrivacyLockModel> privacy_;
    std::unique_ptr<KavoDockModel> kavoDock_;
    std::unique_ptr<WorldClockModel> worldClock_;
    std::unique_ptr<WeatherModel> weather_;
    std::unique_ptr<ClipboardSync> clipboardSync_;
    std::unique_ptr<KavoListSync> kavoListSync_;
    std::unique_ptr<WorldClockSync> worldClockSync_;
};
