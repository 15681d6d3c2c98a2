#pragma once

// The one mechanism behind every feature's sync of per-device files: it owns the ticks (at most
// one per interval, and only when something is to do), the generations of local changes (what
// was published and merged last), the watch of the sync folder, the one worker thread that
// does a pass's file work and the hand-back of what the pass found to the main thread. What is
// published, how a peer's file is read and how it is merged is the feature's `SyncPolicy`.
//
// A pass runs on the worker with the copies the policy took on the main thread; it never
// overlaps another. A tick that comes while a pass runs is skipped, and one more pass follows
// the running one. A pass that comes back after the sync was started anew (stop, then start)
// belongs to the run before: it is dropped, and the new run does its work again. Main thread.

#include "SyncFolderKit/SyncFileTracker.h"
#include "SyncFolderKit/SyncFolderWatch.h"
#include "SyncFolderKit/SyncTicks.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QThreadPool>

#include <functional>
#include <optional>

// What the driver asks of the next pass.
struct SyncPassPlan {
    // This device's file is to be written: something changed since it last landed.
    bool publish = false;
    // Something the merge depends on changed here since the last merge.
    bool mergeWanted = false;
};

// What the worker's part of a pass found. The driver keeps the publish outcome, says the
// problems, watches the folders; `handBack` is the feature's, run on the main thread.
struct SyncPassFound {
    // The folders to watch (the feature's folder first); none when there is no usable folder.
    QStringList folders;
    // The peers' files, watched besides the folders (an in-place rewrite tells only the file).
    QStringList peerFiles;
    // The publish's outcome; none when the pass published nothing.
    std::optional<SyncPublishOutcome> outcome;
    // Why the folder cannot be used (said once), or empty.
    QString refusal;
    // A peer's file changed, or something else the merge reads (the policy says what).
    bool peersChanged = false;
    // Main thread, after the driver's bookkeeping; `merge` is true when the pass found
    // something to merge or a local change wants the merge done again.
    std::function<void(bool merge)> handBack;
};

class SyncPolicy {
public:
    virtual ~SyncPolicy() = default;

    // Main thread: whether a pass may run at all (an isolated run, a model gone or a device
    // name the folder refuses never syncs).
    virtual bool canPass() = 0;
    // Main thread, before each pass is planned: upkeep that may itself be a local change
    // (`SyncDriver::noteLocalChange`).
    virtual void beforePass() {}
    // Main thread: the worker's part of a pass, holding copies of all it needs, taken now.
    virtual std::function<SyncPassFound()> preparePass(const SyncPassPlan& plan) = 0;
    // Main thread: a problem of the folder or the file, once when it starts.
    virtual void say(const QString& line) = 0;
    // Main thread: a tick came while a pass ran.
    virtual void skippedWhileBusy() {}
};

class SyncDriver final : public QObject {
    Q_OBJECT
public:
    // `file` names the file for a person in the problems said ("clipboard", "snippet").
    SyncDriver(SyncPolicy& policy, int intervalMilliseconds, QString file,
               QObject* parent = nullptr);
    ~SyncDriver() override;

    // Starts (or starts over) the ticks, the first one interval later; this device's file is
    // checked against the folder again (it may have gone while sync was off).
    void start();
    // No tick after this one; a pass under way still hands back.
    void stop();
    bool isRunning() const { return ticks_.isRunning(); }
    int starts() const { return ticks_.starts(); }
    bool isTickPending() const { return ticks_.isPending(); }
    bool isBusy() const { return busy_; }
    // Passes of all drivers whose worker has not handed back yet. Quit does not wait for one
    // (a slow or stalled sync folder): their syncs are left to the process's end.
    static int passesUnderway();
    int passesStarted() const { return passesStarted_; }

    // One tick, as the timer runs it: a pass when something is to do.
    void tick();
    // Something the file or the merge depends on changed here: a tick within the interval.
    void noteLocalChange();
    // A pass as soon as the event loop turns (after a running one), while sync runs.
    void passSoon();

    // The worker's file bookkeeping; used on the worker only, read by tests.
    SyncFileTracker& files() { return files_; }
    const SyncFileTracker& files() const { return files_; }

    // Lets the worker finish and delivers its results, also of the passes they queue (tests).
    void waitForWorkForTesting();
    // Lets the worker finish without delivering its result (tests).
    void waitForWorkerOnlyForTesting();
    // Runs on the worker at the start of every pass (tests), e.g. to hold it.
    void setWorkerGateForTesting(std::function<void()> gate) { workerGate_ = std::move(gate); }

signals:
    // A write of this device's file failed for lack of space.
    void storageFull();

private:
    void takeBack(SyncPassFound found, quint64 generation, int run, bool mergeWanted);
    void askForTickIfNeeded();

    SyncPolicy& policy_;
    QString file_;
    bool busy_ = false;
    bool passQueued_ = false;
    bool inTick_ = false;
    int run_ = 0;
    int passesStarted_ = 0;
    quint64 localGeneration_ = 1;
    quint64 publishedGeneration_ = 0;
    quint64 mergedGeneration_ = 0;
    SyncPassReport report_;
    SyncFolderWatch watch_;
    SyncTicks ticks_;
    std::function<void()> workerGate_;
    SyncFileTracker files_;
    // Last: it ends first, waiting for a pass that still uses the members above.
    QThreadPool worker_;
};
