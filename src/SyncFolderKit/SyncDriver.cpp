#include "SyncFolderKit/SyncDriver.h"

#include <QCoreApplication>

#include <utility>

namespace {
// Main thread, as every driver's bookkeeping.
int underway = 0;
} // namespace

SyncDriver::SyncDriver(SyncPolicy& policy, int intervalMilliseconds, QString file, QObject* parent)
    : QObject(parent), policy_(policy), file_(std::move(file)),
      ticks_(intervalMilliseconds, [this] { tick(); })
{
    // One worker: a pass never overlaps another. Its thread stays parked between passes
    // instead of being made anew each time.
    worker_.setMaxThreadCount(1);
    worker_.setExpiryTimeout(-1);
    connect(&watch_, &SyncFolderWatch::noticed, &ticks_, &SyncTicks::request);
}

SyncDriver::~SyncDriver()
{
    if (busy_)
        --underway;
    worker_.waitForDone();
}

int SyncDriver::passesUnderway()
{
    return underway;
}

void SyncDriver::start()
{
    ++run_;
    publishedGeneration_ = 0;
    ticks_.start();
}

void SyncDriver::stop()
{
    ticks_.stop();
    watch_.clear();
}

void SyncDriver::noteLocalChange()
{
    ++localGeneration_;
    // A change made by the policy's upkeep goes into the pass being planned.
    if (!inTick_)
        ticks_.request();
}

void SyncDriver::passSoon()
{
    if (!ticks_.isRunning() || passQueued_)
        return;
    passQueued_ = true;
    if (busy_)
        return; // taken up right after the running pass
    QMetaObject::invokeMethod(
        this,
        [this] {
            passQueued_ = false;
            if (ticks_.isRunning())
                tick();
        },
        Qt::QueuedConnection);
}

void SyncDriver::askForTickIfNeeded()
{
    if (busy_ || passQueued_)
        return; // asked again when the pass is back
    if (watch_.hasChange() || publishedGeneration_ != localGeneration_ ||
        mergedGeneration_ != localGeneration_)
        ticks_.request();
}

void SyncDriver::tick()
{
    ticks_.taken();
    if (busy_) {
        policy_.skippedWhileBusy();
        passQueued_ = true;
        return;
    }
    if (!policy_.canPass())
        return;
    inTick_ = true;
    policy_.beforePass();
    inTick_ = false;
    SyncPassPlan plan;
    plan.publish = publishedGeneration_ != localGeneration_;
    plan.mergeWanted = mergedGeneration_ != localGeneration_;
    // Used up even when a local change already asks for a pass: the pass reads the folder.
    const bool folderChanged = watch_.takeChange();
    if (!plan.publish && !plan.mergeWanted && !folderChanged) {
        askForTickIfNeeded();
        return;
    }
    auto work = policy_.preparePass(plan);
    busy_ = true;
    ++underway;
    ++passesStarted_;
    worker_.start([this, work = std::move(work), generation = localGeneration_, run = run_,
                   mergeWanted = plan.mergeWanted] {
        if (workerGate_)
            workerGate_();
        SyncPassFound found = work();
        QMetaObject::invokeMethod(
            this,
            [this, found = std::move(found), generation, run, mergeWanted]() mutable {
                takeBack(std::move(found), generation, run, mergeWanted);
            },
            Qt::QueuedConnection);
    });
}

void SyncDriver::takeBack(SyncPassFound found, quint64 generation, int run, bool mergeWanted)
{
    busy_ = false;
    --underway;
    // Of the run before a new start: what it published and read is looked at again.
    if (run == run_) {
        if (found.outcome && SyncFileTracker::landed(*found.outcome))
            publishedGeneration_ = generation;
        if (found.outcome == SyncPublishOutcome::storageFull)
            emit storageFull();
        if (const QString line = report_.take(file_, found.refusal, found.outcome); !line.isEmpty())
            policy_.say(line);
        if (found.folders.isEmpty() || !ticks_.isRunning())
            watch_.clear();
        else
            watch_.watch(found.folders, found.peerFiles);
        const bool merge = found.peersChanged || mergeWanted;
        if (found.handBack)
            found.handBack(merge);
        // The merge worked on the models as they are now, a change made meanwhile included,
        // and what it changed there is published by the next pass.
        if (merge)
            mergedGeneration_ = localGeneration_;
    }
    if (passQueued_) {
        passQueued_ = false;
        passSoon();
        return;
    }
    askForTickIfNeeded();
}

void SyncDriver::waitForWorkForTesting()
{
    do {
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
        worker_.waitForDone();
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    } while (busy_ || passQueued_);
}

void SyncDriver::waitForWorkerOnlyForTesting()
{
    worker_.waitForDone();
}
