#pragma once

#include "SyncFolderKit/SyncDriver.h"
#include "WorldClock/WorldClockModel.h"
#include "WorldClockKit/WorldClockCloudSync.h"

#include <QHash>
#include <QMap>
#include <QObject>
#include <QPointer>

class SyncStorage;

// Keeps the list of clocks the same on every machine that shares the sync folder: while its
// poll runs (sync on and the world clock on) it writes this device's list into its own file of
// "WorldClockSync" on every local change, reads the other devices' files, and
// adopts the newest list when it is strictly newer than the model's. Nothing reaches the
// folder while the poll is stopped, and isolated runs never touch it.
//
// The file work runs on one serial worker thread, so a publish never overtakes a newer one and
// the main thread never waits on the disk; what was read comes back to the main thread, where
// the adoption is decided against the model's stamp at that moment. At rest nothing polls: a
// poll comes (at most every 5 s) for a notice of the folder's changes, a write still to be
// retried, or, where the system would not watch the folder, to compare it with the last look;
// the list is written only when it differs from what this device last wrote, and a peer's file
// is read only when its stamp moved. Main thread only.
//
// The driver (ticks, generations, the folder's watch, the worker) is `SyncDriver`'s; this class
// is the world clock's policy: the list it publishes and the adoption of the newest one.
class WorldClockSync final : public QObject, private SyncPolicy {
    Q_OBJECT
public:
    static constexpr int pollIntervalMilliseconds = 5000;

    WorldClockSync(WorldClockModel* model, QString deviceName, QObject* parent = nullptr);
    ~WorldClockSync() override;

    const QString& deviceName() const { return deviceName_; }

    // Starts (or starts over) the polls and polls once at once.
    void startSync();
    // No poll after this; local changes are no longer published.
    void stopSync();
    // Sync runs (polls come when something changes).
    bool hasPollTimer() const { return driver_.isRunning(); }
    int timersStarted() const { return driver_.starts(); }
    // A poll is asked for and not yet run.
    bool hasTickPending() const { return driver_.isTickPending(); }

    // One poll, as each tick of the timer runs it: publish this device's list, then read the
    // others' and adopt the newest.
    void pollOnce() { driver_.tick(); }

    // Lets the worker finish everything handed to it and delivers its results (tests only).
    void waitForWorkForTesting() { driver_.waitForWorkForTesting(); }
    const SyncFileTracker& files() const { return driver_.files(); }

signals:
    // A write of this device's file failed for lack of space.
    void storageFull();

private:
    bool canPass() override;
    std::function<SyncPassFound()> preparePass(const SyncPassPlan& plan) override;
    void say(const QString& line) override;

    void takeReading(const WorldClockKit::WorldClockCloudSync::Reading& reading);
    void logOnce(const QString& device, const QString& message);

    QPointer<WorldClockModel> model_;
    QString deviceName_;
    const SyncStorage& storage_;
    bool reportedInvalidName_ = false;
    // What was last logged about each peer, so a damaged file is named once, not every poll.
    QHash<QString, QString> logged_;

    // Worker side: touched only by the passes, which never overlap.
    QMap<QString, WorldClockKit::DecodedSyncedList> peers_;
    // Last: it ends first, waiting for a pass that still uses the members above.
    SyncDriver driver_{*this, pollIntervalMilliseconds, QStringLiteral("world-clock")};
};
