#pragma once

#include "SyncFolderKit/SyncFileTracker.h"
#include "SyncFolderKit/SyncFolderWatch.h"
#include "SyncFolderKit/SyncTicks.h"
#include "WorldClock/WorldClockModel.h"
#include "WorldClockKit/WorldClockCloudSync.h"

#include <QHash>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QThreadPool>

#include <memory>
#include <optional>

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
class WorldClockSync final : public QObject {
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
    bool hasPollTimer() const { return ticks_.isRunning(); }
    int timersStarted() const { return ticks_.starts(); }
    // A poll is asked for and not yet run.
    bool hasTickPending() const { return ticks_.isPending(); }

    // One poll, as each tick of the timer runs it: publish this device's list, then read the
    // others' and adopt the newest.
    void pollOnce();

    // Lets the worker finish everything handed to it and delivers its results (tests only).
    void waitForWorkForTesting();
    const SyncFileTracker& files() const { return files_; }

signals:
    // A write of this device's file failed for lack of space.
    void storageFull();

private:
    void publishMine();
    // Asks for a poll when something is left to do after one.
    void askForTickIfNeeded();
    void takeReading(const WorldClockKit::WorldClockCloudSync::Reading& reading);
    void report(WorldClockKit::WorldClockCloudSync::PublishResult result,
                const WorldClockKit::WorldClockSyncedList& list);
    void logOnce(const QString& device, const QString& message);

    QPointer<WorldClockModel> model_;
    QString deviceName_;
    const SyncStorage& storage_;
    QThreadPool worker_;
    bool reportedInvalidName_ = false;
    // What was last logged about each peer, so a damaged file is named once, not every poll.
    QHash<QString, QString> logged_;
    // The list this device's file holds, as far as this run knows.
    std::optional<WorldClockKit::WorldClockSyncedList> published_;
    bool publishing_ = false;
    bool reading_ = false;
    bool failureLogged_ = false;
    SyncFolderWatch watch_;
    SyncTicks ticks_{pollIntervalMilliseconds, [this] { pollOnce(); }};

    // Worker side: touched only by the worker's tasks, which never overlap.
    SyncFileTracker files_;
    QMap<QString, WorldClockKit::DecodedSyncedList> peers_;
};
