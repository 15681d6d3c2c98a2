#include "App/AppModel.h"
#include "App/AppTestFixture.h"
#include "App/NavigationWiring.h"
#include "Clipboard/ClipboardModel.h"
#include "Clipboard/ClipboardPanelController.h"
#include "Clipboard/ClipboardSync.h"
#include "InputSounds/InputSoundMonitor.h"
#include "KavoDock/FloatingKavoDock.h"
#include "KavoDock/KavoDockModel.h"
#include "KavoDock/KavoDockPanel.h"
#include "KavoDock/KavoShareModel.h"
#include "KavoList/KavoListSync.h"
#include "Navigation/ShortcutAction.h"
#include "Support/WaitFor.h"
#include "SyncFolderKit/SyncContainer.h"
#include "SyncFolderKit/SyncStorage.h"
#include "SyncFolderKit/TestContainer.h"
#include "WorldClock/WorldClockModel.h"
#include "WorldClock/WorldClockSync.h"

#include <QFile>
#include <QTemporaryDir>
#include <QThreadPool>

#include <atomic>
#include <gtest/gtest.h>

class AppModelTest : public AppTestFixture {
protected:
    Platform::UserDefaults& defaults() { return sim.defaults->standard(); }
    void useOverride()
    {
        setEnv(QStringLiteral("APP_STORE"), scratch.filePath(QStringLiteral("store")));
    }

    // One space check with `full` as its answer, waited for.
    void check(AppModel& model, bool full)
    {
        model.setSpaceProbeForTesting([full](const QString&) { return full; });
        model.checkICloudSpace();
        ASSERT_TRUE(waitFor([&] { return model.iCloudChecksInFlightForTesting() == 0; }));
    }
};

TEST_F(AppModelTest, BuildsEveryModelOnceInOrderAndStartsSync)
{
    AppModel& model = AppModel::shared();
    EXPECT_EQ(&model, &AppModel::shared());
    const QStringList expected{"AppModel.init",
                               "KavoShareModel.init",
                               "KavoListModel.init",
                               "CalendarModel.init",
                               "TimerModel.init",
                               "CurrencyModel.init",
                               "CalculatorModel.init",
                               "PrivacyLockModel.init",
                               "PrivacyLockModel.observeSleepAndScreenLock",
                               "KavoDockModel.init",
                               "KavoDockModel.removeRetiredSyncStore",
                               "WorldClockModel.init",
                               "WeatherModel.init",
                               "ClipboardSync.init",
                               "KavoListSync.init",
                               "WorldClockSync.init",
                               "KavoShareModel.start",
                               "ClipboardSync.startSync",
                               "KavoListSync.startSync",
                               "WorldClockSync.startSync"};
    EXPECT_EQ(sim.log->messages(QStringLiteral("launch")), expected);
    EXPECT_TRUE(model.hasICloudCheckTimerForTesting());
    // The input-sound modes are applied on the next turn of the main loop, not during the build.
    const int applied = InputSoundMonitor::shared().applyCount();
    EXPECT_TRUE(waitFor([&] { return InputSoundMonitor::shared().applyCount() > applied; }));

    EXPECT_EQ(model.settingsTab(), SettingsTab::general);
    EXPECT_TRUE(model.syncEnabled());
    EXPECT_TRUE(model.showUsageHints());
    EXPECT_FALSE(model.iCloudFull());
    EXPECT_EQ(model.clipboard().pasteboard().name(), AppModel::generalPasteboard);
    EXPECT_EQ(model.clipboardSync().deviceName(), QStringLiteral("test-host"));
    EXPECT_EQ(model.kavoListSync().tombstones().url(),
              scratch.path() + QStringLiteral("/.local/share/Tolvane/KavoListTombstones.json"));
}

TEST_F(AppModelTest, ReadsItsKeysWithTheirFallbacks)
{
    const struct {
        const char* name;
        QJsonValue tab, sync, hints;
        SettingsTab expectedTab;
        bool expectedSync, expectedHints;
    } cases[] = {
        {"stored values", QStringLiteral("timer"), false, false, SettingsTab::timer, false, false},
        {"unknown page", QStringLiteral("General"), true, true, SettingsTab::general, true, true},
        {"wrong types", 3, QStringLiteral("no"), QStringLiteral("x"), SettingsTab::general, true,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AppModel::resetSharedForTesting();
        defaults().setValue(QStringLiteral("settings.tab"), c.tab);
        defaults().setValue(QStringLiteral("tolvane.sync.enabled"), c.sync);
        defaults().setValue(QStringLiteral("ui.showUsageHints"), c.hints);
        auto& model = AppModel::shared();
        EXPECT_EQ(model.settingsTab(), c.expectedTab);
        EXPECT_EQ(model.syncEnabled(), c.expectedSync);
        EXPECT_EQ(model.showUsageHints(), c.expectedHints);
        EXPECT_EQ(model.hasICloudCheckTimerForTesting(), c.expectedSync);
    }
}

TEST_F(AppModelTest, WritesItsKeysAsEachOneRequires)
{
    auto& model = AppModel::shared();
    auto& d = defaults();
    model.setShowUsageHints(true);
    EXPECT_EQ(d.optionalBool(QStringLiteral("ui.showUsageHints")), true)
        << "rewritten even when unchanged";
    model.setSettingsTab(SettingsTab::general);
    EXPECT_EQ(d.string(QStringLiteral("settings.tab")), QStringLiteral("general"));
    const int writes = sim.defaults->standardSuite.writes;
    model.setSyncEnabled(true);
    EXPECT_EQ(sim.defaults->standardSuite.writes, writes)
        << "assigning the current sync value does nothing";

    AppModel::resetSharedForTesting();
    d.remove(QStringLiteral("settings.tab"));
    useOverride();
    auto& isolated = AppModel::shared();
    EXPECT_EQ(isolated.clipboard().pasteboard().name(), AppModel::selfTestPasteboard);
    EXPECT_FALSE(isolated.hasICloudCheckTimerForTesting()) << "no sync starts under the override";
    isolated.setSettingsTab(SettingsTab::timer);
    EXPECT_EQ(isolated.settingsTab(), SettingsTab::timer);
    EXPECT_FALSE(d.contains(QStringLiteral("settings.tab")));
    EXPECT_EQ(isolated.kavoListSync().tombstones().url(),
              scratch.filePath(QStringLiteral("store/KavoListTombstones.json")));
}

TEST_F(AppModelTest, TheSyncSwitchStartsAndStopsEverySync)
{
    useOverride();
    defaults().setBool(QStringLiteral("worldClock.enabled"), false);
    auto& model = AppModel::shared();
    model.setSyncEnabled(false);
    EXPECT_EQ(defaults().optionalBool(QStringLiteral("tolvane.sync.enabled")), false);

    model.setSyncEnabled(true);
    EXPECT_TRUE(model.hasICloudCheckTimerForTesting());
    EXPECT_TRUE(model.kavoShare()->isActive());
    EXPECT_TRUE(model.clipboardSync().hasPollTimer());
    EXPECT_TRUE(model.kavoListSync().hasPollTimer());
    EXPECT_FALSE(model.worldClockSync().hasPollTimer()) << "the world clock is off";

    check(model, true);
    ASSERT_TRUE(model.iCloudFull());
    model.setSyncEnabled(false);
    EXPECT_FALSE(model.hasICloudCheckTimerForTesting());
    EXPECT_FALSE(model.iCloudFull()) << "switching sync off clears the full state";
    EXPECT_FALSE(model.kavoShare()->isActive());
    EXPECT_FALSE(model.clipboardSync().hasPollTimer());
    EXPECT_FALSE(model.kavoListSync().hasPollTimer());

    model.setSyncEnabled(true);
    EXPECT_EQ(model.kavoListSync().timersStarted(), 2)
        << "a new timer each time, never two at once";
    EXPECT_TRUE(model.kavoListSync().hasPollTimer());
}

TEST_F(AppModelTest, TellsOncePerChangeToFull)
{
    auto& model = AppModel::shared();
    check(model, true);
    check(model, true);
    EXPECT_TRUE(model.iCloudFull());
    ASSERT_EQ(sim.notifications->posted.size(), 1);
    EXPECT_EQ(sim.notifications->posted.first().identifier, QStringLiteral("tolvane.icloud-full"));
    EXPECT_EQ(sim.notifications->posted.first().title,
              QStringLiteral("The disk of your sync folder is full"));
    EXPECT_FALSE(sim.notifications->posted.first().body.contains(QStringLiteral("iCloud")));

    check(model, false);
    EXPECT_FALSE(model.iCloudFull());
    check(model, true);
    EXPECT_EQ(sim.notifications->posted.size(), 2);

    check(model, false);
    sim.notifications->state = Platform::Notifications::Authorization::denied;
    check(model, true);
    EXPECT_TRUE(model.iCloudFull()) << "the state is kept even when the notice may not be shown";
    EXPECT_EQ(sim.notifications->posted.size(), 2);
}

TEST_F(AppModelTest, DropsAResultThatArrivesAfterSyncWasSwitchedOff)
{
    auto& model = AppModel::shared();
    // Static, so a probe still running after a failed wait never touches a dead frame.
    static std::atomic<bool> release;
    release = false;
    static std::atomic<bool> started;
    started = false;
    model.setSpaceProbeForTesting([](const QString&) {
        started = true;
        while (!release)
            QThread::yieldCurrentThread();
        return true;
    });
    model.checkICloudSpace();
    ASSERT_TRUE(waitFor([&] { return started.load(); }));
    model.setSyncEnabled(false);
    release = true;
    ASSERT_TRUE(waitFor([&] { return model.iCloudChecksInFlightForTesting() == 0; }));
    EXPECT_FALSE(model.iCloudFull());
    EXPECT_TRUE(sim.notifications->posted.isEmpty());
}

TEST_F(AppModelTest, OnlyTheNewestCheckCounts)
{
    auto& model = AppModel::shared();
    // Static, so a probe still running after a failed wait never touches a dead frame.
    static std::atomic<bool> release;
    release = false;
    model.setSpaceProbeForTesting([](const QString&) {
        while (!release)
            QThread::yieldCurrentThread();
        return true;
    });
    model.checkICloudSpace();
    model.setSpaceProbeForTesting([](const QString&) { return false; });
    model.checkICloudSpace();
    release = true;
    ASSERT_TRUE(waitFor([&] { return model.iCloudChecksInFlightForTesting() == 0; }));
    EXPECT_FALSE(model.iCloudFull()) << "the older check's 'full' was overtaken";
    EXPECT_TRUE(sim.notifications->posted.isEmpty());
}

namespace {

// A container whose folder lookup holds the calling thread until released, so a test can tear
// the model down while its background space check is still running.
class HeldContainer final : public SyncContainer {
public:
    std::optional<QString> containerFolder(const QString&) const override
    {
        entered = true;
        while (!released)
            QThread::yieldCurrentThread();
        return std::nullopt;
    }
    bool makeUbiquitous(const QString&) override { return true; }
    void requestDownload(const QString&) override {}
    std::optional<SyncError> uploadingError(const QString&) const override { return std::nullopt; }

    mutable std::atomic<bool> entered = false;
    std::atomic<bool> released = false;
};

} // namespace

TEST_F(AppModelTest, ASpaceCheckStillRunningOutlivesTheModelSafely)
{
    // Owned by the storage too, so it stays alive for a check that outlives this test's wait.
    auto container = std::make_shared<HeldContainer>();
    SyncStorage::shared().setContainer(container);
    // The world clock's sync would block on the held folder too, and its teardown rightly waits
    // for its own writes: keep it out so only the space check is left running.
    defaults().setBool(WorldClockModel::enabledKey, false);
    AppModel::shared(); // starts the first check with the real probe
    ASSERT_TRUE(waitFor([&] { return container->entered.load(); }));
    AppModel::resetSharedForTesting();
    container->released = true;
    // The task finishes on its own thread, touching nothing of the dead model.
    EXPECT_TRUE(QThreadPool::globalInstance()->waitForDone(5000));
    SyncStorage::shared().setContainer(nullptr);
}

// A clipboard card's paste hint is seen and read out with the Linux key names, never the
// stored modifier words ("Option Shift Command 1").
TEST_F(AppModelTest, QuickPasteHintsReadTheCombinationTheLinuxWay)
{
    struct Case {
        ShortcutAction action;
        const char* shown;
    };
    const Case cases[] = {
        {ShortcutAction::quickPaste1, "Super+Alt+Shift+1"},
        {ShortcutAction::quickPaste9, "Super+Alt+Shift+9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        const QuickPasteLabel label =
            NavigationWiring::quickPasteLabel(ShortcutActions::defaultCombo(c.action));
        EXPECT_EQ(label.display, QString::fromUtf8(c.shown));
        EXPECT_EQ(label.accessibilitySuffix(),
                  QStringLiteral(", Quick Paste ") + QString::fromUtf8(c.shown));
    }
}

// Over a container whose errors come only from the app's own writes, nothing wakes the app
// every minute while the storage has room: a sync's full write or the share's wait for space
// checks at once, and only a full storage is looked at again on the timer until it has room.
TEST_F(AppModelTest, TheMinuteCheckRunsOnlyWhileFullWhereErrorsComeFromWrites)
{
    auto container = std::make_shared<TestContainer>(scratch.filePath(QStringLiteral("cloud")));
    container->fromWrites = true;
    SyncStorage::shared().setContainer(container);
    auto& model = AppModel::shared();
    ASSERT_TRUE(waitFor([&] { return model.iCloudChecksInFlightForTesting() == 0; }));
    EXPECT_TRUE(model.hasICloudCheckTimerForTesting());
    EXPECT_FALSE(model.iCloudCheckTimerRunsForTesting());

    check(model, true);
    EXPECT_TRUE(model.iCloudFull());
    EXPECT_TRUE(model.iCloudCheckTimerRunsForTesting()) << "looks for the room coming back";
    check(model, false);
    EXPECT_FALSE(model.iCloudCheckTimerRunsForTesting());

    bool asked = false;
    model.setSpaceProbeForTesting([&asked](const QString&) {
        asked = true;
        return false;
    });
    model.kavoShare()->setWaitingForSpace(true);
    ASSERT_TRUE(waitFor([&] { return model.iCloudChecksInFlightForTesting() == 0; }));
    EXPECT_TRUE(asked) << "the share's wait for space checks at once";

    container->fromWrites = false;
    model.setSyncEnabled(false);
    model.setSyncEnabled(true);
    ASSERT_TRUE(waitFor([&] { return model.iCloudChecksInFlightForTesting() == 0; }));
    EXPECT_TRUE(model.iCloudCheckTimerRunsForTesting()) << "other containers are polled";
    KavoShareModel::waitForWorkForTesting();
    AppModel::resetSharedForTesting();
    SyncStorage::shared().setContainer(nullptr);
}

// The storage check also looks at this computer's shared items still uploading: a share's
// content file that the storage refuses for lack of space counts as a full storage.
TEST_F(AppModelTest, AShareHeldForSpaceCountsAsAFullStorage)
{
    auto container = std::make_shared<TestContainer>(scratch.filePath(QStringLiteral("cloud")));
    SyncStorage::shared().setContainer(container);
    auto& model = AppModel::shared();
    ASSERT_TRUE(waitFor([&] { return model.iCloudChecksInFlightForTesting() == 0; }));
    KavoShareModel& share = *model.kavoShare();
    // The launch's clean-up of partial copies would take the one made below.
    KavoShareModel::waitForWorkForTesting();
    const QString path = scratch.filePath(QStringLiteral("movie.mov"));
    QFile movie(path);
    ASSERT_TRUE(movie.open(QIODevice::WriteOnly));
    movie.write("frames");
    movie.close();
    const auto added = share.store().addFile(path, share.deviceName());
    ASSERT_TRUE(std::holds_alternative<KavoShareRecord>(added));
    const QStringList pending = share.store().pendingUploadFiles(share.deviceName());
    ASSERT_EQ(pending.size(), 1);
    container->errors.insert(pending.first(),
                             SyncError{SyncError::cocoaErrorDomain,
                                       SyncError::ubiquitousFileNotUploadedDueToQuota, nullptr});
    model.checkICloudSpace();
    ASSERT_TRUE(waitFor([&] { return model.iCloudChecksInFlightForTesting() == 0; }));
    EXPECT_TRUE(model.iCloudFull());
    KavoShareModel::waitForWorkForTesting();
    AppModel::resetSharedForTesting();
    SyncStorage::shared().setContainer(nullptr);
}
