#pragma once

// Keeps the snippets of all the user's machines in step while the app-wide sync switch is on:
// in a tick at most every 5 s, when something changed here or in the folder, it publishes this
// device's items (within the size cap) and deletion marks as its file in "KavoListSync" when they
// did, reads the other devices' files that changed and merges them into the store: per item the
// newest `updatedAt` wins, and a newer deletion removes the item. Deletions made here are kept as
// marks for 30 days in "KavoListTombstones.json" in the data directory. Isolated runs never poll
// and never record deletions.
//
// At rest nothing is written, read or woken: a tick comes only for a local change, a notice of
// the folder's changes, a write still to be retried, or (where the system would not watch the
// folder) to compare it with the last look every 5 s; the file is written only when its content
// differs from what this device last wrote, and a peer's file is read only when its stamp
// moved. Expired deletion marks leave with the next tick. The file work runs on one worker thread;
// the merge happens on the main thread against the store and the deletion marks as they are then,
// so a deletion or edit made while the worker ran is never undone by what it read before. Owned by
// the app model as `kavoListSync`. Main thread.

#include "KavoList/KavoListStore.h"
#include "KavoListKit/KavoListSyncRecords.h"
#include "SyncFolderKit/SyncDriver.h"

#include <QObject>
#include <QSet>

#include <functional>

class SyncStorage;

// The driver (ticks, generations, the folder's watch, the worker) is `SyncDriver`'s; this
// class is the snippets' policy: what a pass publishes, how a peer's file is read, the merge.
class KavoListSync final : public QObject, private SyncPolicy {
    Q_OBJECT
public:
    static constexpr int pollIntervalMilliseconds = 5000;
    static inline const QString sizeCapKey = QStringLiteral("kavoList.sync.sizeCapMB");

    // `tombstoneDirectory` is the data directory; the storage defaults to the shared one.
    KavoListSync(KavoListStore* localContainer, const QString& tombstoneDirectory,
                 QString deviceName, QObject* parent = nullptr);
    KavoListSync(KavoListStore* localContainer, const QString& tombstoneDirectory,
                 QString deviceName, const SyncStorage& storage, QObject* parent = nullptr);
    ~KavoListSync() override;

    const QString& deviceName() const { return deviceName_; }
    const KavoListTombstoneStore& tombstones() const { return tombstones_; }
    // The deletion marks as they stand (what the next publish carries).
    const KavoListTombstones& marks() const { return marks_; }
    // A device name the sync folder refuses: nothing is published or read.
    bool hasUsableDeviceName() const;

    // Starts (or starts over) the ticks; the first comes 5 s later.
    void startSync();
    void stopSync();
    // Sync runs (ticks come when something changes).
    bool hasPollTimer() const { return driver_.isRunning(); }
    int timersStarted() const { return driver_.starts(); }
    // A tick is asked for and not yet run.
    bool hasTickPending() const { return driver_.isTickPending(); }

    // One poll, as the timer runs it.
    void poll() { driver_.tick(); }
    // Records the deletion of the item at once and has the worker publish it next (with sync
    // off only the mark is written). Never waits for a poll under way.
    void deleteSyncedCopy(const QUuid& id);

    int syncSizeCapMB() const { return syncSizeCapMB_; }
    // Every assignment is stored, also of the same value.
    void setSyncSizeCapMB(int megabytes);

    // The worker's file bookkeeping (how many writes and peer reads it made).
    const SyncFileTracker& files() const { return driver_.files(); }
    // How many polls handed the worker something to do.
    int passesStarted() const { return driver_.passesStarted(); }

    // Lets the worker finish and delivers its results, also of polls they queue (tests only).
    void waitForWorkForTesting() { driver_.waitForWorkForTesting(); }
    // Lets the worker finish without delivering its result, so a test can change the store
    // between a poll's read and its merge.
    void waitForWorkerOnlyForTesting() { driver_.waitForWorkerOnlyForTesting(); }
    // Runs at the start of every worker pass (tests only), e.g. to hold the worker.
    void setWorkerGateForTesting(std::function<void()> gate)
    {
        driver_.setWorkerGateForTesting(std::move(gate));
    }

signals:
    void syncSizeCapMBChanged();
    // A write of this device's file failed for lack of space.
    void storageFull();

private:
    bool canPass() override;
    void beforePass() override;
    std::function<SyncPassFound()> preparePass(const SyncPassPlan& plan) override;
    void say(const QString& line) override;

    void merge(const QMap<QString, QList<KavoListSyncedRecord>>& devices,
               const QSet<QUuid>& unread);
    void saveMarks();

    KavoListStore* localContainer_;
    KavoListTombstoneStore tombstones_;
    KavoListTombstones marks_;
    QString deviceName_;
    const SyncStorage& storage_;
    int syncSizeCapMB_ = KavoListSyncPolicy::defaultSizeCapMB;
    bool marksSaved_ = false;
    // The store changed since its duplicate ids were last repaired.
    bool repairWanted_ = true;
    QSet<QString> refusedTypesLogged_;

    // Worker side: touched only by the passes, which never overlap.
    QMap<QString, QList<KavoListSyncedRecord>> peers_;
    SkippedInPeers skipped_; // the worker's, as peers_
    // Last: it ends first, waiting for a pass that still uses the members above.
    SyncDriver driver_{*this, pollIntervalMilliseconds, QStringLiteral("snippet")};
};
