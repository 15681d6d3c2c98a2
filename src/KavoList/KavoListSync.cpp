#include "KavoList/KavoListSync.h"

#include "AppSupport/AppStoreOverride.h"
#include "AppSupport/LaunchLog.h"
#include "KavoListKit/KavoListSyncMerge.h"
#include "Platform/Clock.h"
#include "Platform/Log.h"
#include "Platform/Platform.h"
#include "Platform/UserDefaults.h"
#include "SyncFolderKit/SyncFiles.h"
#include "SyncFolderKit/SyncStorage.h"

#include <QCoreApplication>
#include <QPointer>

namespace {

const QString logCategory = QStringLiteral("kavoList.sync");

} // namespace

// What one worker pass found, handed back to the main thread.
struct KavoListSync::Pass {
    quint64 generation = 0;
    bool published = false;
    SyncPublishOutcome outcome = SyncPublishOutcome::unchanged;
    bool peersChanged = false;
    bool mergeWanted = false;
    QString folder;
    QString refusal;
    QStringList peerFiles;
    QMap<QString, QList<KavoListSyncedRecord>> devices;
};

KavoListSync::KavoListSync(KavoListStore* localContainer, const QString& tombstoneDirectory,
                           QString deviceName, QObject* parent)
    : KavoListSync(localContainer, tombstoneDirectory, std::move(deviceName), SyncStorage::shared(),
                   parent)
{}

KavoListSync::KavoListSync(KavoListStore* localContainer, const QString& tombstoneDirectory,
                           QString deviceName, const SyncStorage& storage, QObject* parent)
    : QObject(parent), localContainer_(localContainer), tombstones_(tombstoneDirectory),
      deviceName_(std::move(deviceName)), storage_(storage)
{
    LaunchLog::record(QStringLiteral("KavoListSync.init"));
    worker_.setMaxThreadCount(1);
    // The one worker thread stays parked between passes instead of being made anew each time.
    worker_.setExpiryTimeout(-1);
    const auto stored = Platform::defaultsStore().standard().value(sizeCapKey);
    const int cap = stored && stored->isDouble() ? stored->toInt() : 0;
    syncSizeCapMB_ = cap == 0 ? KavoListSyncPolicy::defaultSizeCapMB : cap;
    if (!AppStoreOverride::isOverridden())
        marks_ = tombstones_.load();
    if (localContainer_) {
        connect(localContainer_, &KavoListStore::changed, this, [this] {
            ++localGeneration_;
            ticks_.request();
        });
    }
    connect(&watch_, &SyncFolderWatch::noticed, &ticks_, &SyncTicks::request);
    if (!hasUsableDeviceName())
        Platform::log().warning(logCategory,
                                QStringLiteral("This device's name cannot name a sync file; "
                                               "snippets are not synced"));
}

KavoListSync::~KavoListSync()
{
    worker_.waitForDone();
}

bool KavoListSync::hasUsableDeviceName() const
{
    return SyncFiles::isValidDeviceName(deviceName_);
}

void KavoListSync::setSyncSizeCapMB(int megabytes)
{
    const bool differs = megabytes != syncSizeCapMB_;
    syncSizeCapMB_ = megabytes;
    Platform::defaultsStore().standard().setValue(sizeCapKey, megabytes);
    if (differs) {
        ++localGeneration_;
        ticks_.request();
        emit syncSizeCapMBChanged();
    }
}

void KavoListSync::startSync()
{
    LaunchLog::record(QStringLiteral("KavoListSync.startSync"));
    // Checked against the file itself again: it may have gone while sync was off.
    publishedGeneration_ = 0;
    ticks_.start();
}

void KavoListSync::stopSync()
{
    ticks_.stop();
    watch_.clear();
}

void KavoListSync::askForTickIfNeeded()
{
    if (isPolling_ || pollQueued_)
        return; // the pass asks when it is back
    if (watch_.hasChange() || publishedGeneration_ != localGeneration_ ||
        mergedGeneration_ != localGeneration_)
        ticks_.request();
}

void KavoListSync::saveMarks()
{
    tombstones_.save(marks_);
    marksSaved_ = true;
}

void KavoListSync::poll()
{
    ticks_.taken();
    if (AppStoreOverride::isOverridden() || !hasUsableDeviceName())
        return;
    if (isPolling_) {
        // Whatever changed meanwhile is taken up by one more pass right after this one.
        pollQueued_ = true;
        return;
    }
    const QDateTime now = Platform::clock().now();
    const KavoListTombstones kept = KavoListSyncMerge::unexpired(marks_, now);
    if (kept.size() != marks_.size()) {
        marks_ = kept;
        ++localGeneration_;
        saveMarks();
    } else if (!marksSaved_) {
        saveMarks();
    }
    if (repairedGeneration_ != localGeneration_) {
        QList<TextReplacement> items = localContainer_->items();
        const auto repaired = KavoListSyncMerge::repairDuplicateIds(items);
        if (!repaired.isEmpty()) {
            QList<TextReplacement> changed;
            for (qsizetype index : repaired)
                changed << items.at(index);
            localContainer_->update(changed);
        }
        repairedGeneration_ = localGeneration_;
    }

    const bool publish = publishedGeneration_ != localGeneration_;
    const bool mergeWanted = mergedGeneration_ != localGeneration_;
    // Used up even when a local change already asks for a pass: the pass reads the folder.
    const bool folderChanged = watch_.takeChange();
    if (!publish && !mergeWanted && !folderChanged) {
        askForTickIfNeeded();
        return;
    }

    isPolling_ = true;
    ++passesStarted_;
    QList<TextReplacement> items;
    if (publish)
        items = localContainer_->items();
    const quint64 generation = localGeneration_;
    const qint64 cap = syncSizeCapMB_;
    worker_.start([this, items, marks = marks_, now, cap, generation, publish, mergeWanted,
                   device = deviceName_] {
        if (workerGate_)
            workerGate_();
        Pass pass;
        pass.generation = generation;
        pass.mergeWanted = mergeWanted;
        const auto folder = KavoListCloudSync::directory(storage_, &pass.refusal);
        if (folder) {
            pass.folder = *folder;
            if (publish) {
                pass.published = true;
                pass.outcome = KavoListCloudSync::publish(
                    KavoListSyncMerge::publishable(items, marks, cap), device, *folder, files_);
            }
            pass.peersChanged = KavoListCloudSync::readChangedOtherDevices(
                device, *folder, files_, now, peers_, &pass.peerFiles);
        }
        if (pass.peersChanged || mergeWanted)
            pass.devices = peers_;
        QMetaObject::invokeMethod(
            this, [this, pass = std::move(pass)] { takePass(pass); }, Qt::QueuedConnection);
    });
}

void KavoListSync::takePass(const Pass& pass)
{
    isPolling_ = false;
    const auto outcome = pass.published ? std::optional(pass.outcome) : std::nullopt;
    if (outcome && SyncFileTracker::landed(*outcome))
        publishedGeneration_ = pass.generation;
    if (outcome == SyncPublishOutcome::storageFull)
        emit storageFull();
    const QString line = report_.take(QStringLiteral("snippet"), pass.refusal, outcome);
    if (!line.isEmpty())
        Platform::log().warning(logCategory, line);

    if (pass.folder.isEmpty() || !ticks_.isRunning())
        watch_.clear();
    else
        watch_.watch({pass.folder}, pass.peerFiles);

    if (pass.peersChanged || pass.mergeWanted) {
        merge(pass.devices);
        mergedGeneration_ = localGeneration_;
    }
    if (pollQueued_) {
        pollQueued_ = false;
        queuePoll();
        return;
    }
    askForTickIfNeeded();
}

void KavoListSync::queuePoll()
{
    pollQueued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            pollQueued_ = false;
            if (ticks_.isRunning())
                poll();
        },
        Qt::QueuedConnection);
}

void KavoListSync::merge(const QMap<QString, QList<KavoListSyncedRecord>>& devices)
{
    // Against the store and the marks as they are now, not as they were when the worker read
    // the folder: a deletion or an edit made meanwhile stands.
    const QList<TextReplacement> local = localContainer_->items();
    const auto plan = KavoListSyncMerge::plan(local, KavoListSyncMerge::winners(devices), marks_);
    for (const auto& [id, type] : plan.refusedTypes) {
        const QString key = id.toString() + u' ' + type;
        if (refusedTypesLogged_.contains(key))
            continue;
        refusedTypesLogged_.insert(key);
        Platform::log().warning(logCategory,
                                QStringLiteral("Left out a synced snippet (id=%1): its picture "
                                               "type %2 is not one a snippet can hold")
                                    .arg(id.toString(QUuid::WithoutBraces).toUpper(), type));
    }
    if (!plan.changed())
        return;
    QList<TextReplacement> updated;
    for (const auto& [index, record] : plan.updates) {
        TextReplacement item = local.at(index);
        KavoListSyncMerge::apply(record, item);
        updated << item;
    }
    if (!updated.isEmpty())
        localContainer_->update(updated);
    QList<qint64> rows;
    for (qsizetype index : plan.removals)
        rows << local.at(index).storeRow;
    if (!rows.isEmpty())
        localContainer_->remove(rows);
    if (!plan.insertions.isEmpty()) {
        QList<TextReplacement> inserted = plan.insertions;
        localContainer_->insert(inserted);
    }
}

void KavoListSync::deleteSyncedCopy(const QUuid& id)
{
    if (AppStoreOverride::isOverridden())
        return;
    marks_.insert(id, Platform::clock().now());
    ++localGeneration_;
    saveMarks();
    // Sync off shares nothing: the mark waits for the next poll.
    if (!ticks_.isRunning() || !hasUsableDeviceName())
        return;
    // Queued, so the caller's removal of the item from the store comes first; a poll under way
    // takes the mark up in the pass that follows it.
    if (isPolling_)
        pollQueued_ = true;
    else if (!pollQueued_)
        queuePoll();
}

void KavoListSync::waitForWorkForTesting()
{
    do {
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
        worker_.waitForDone();
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    } while (isPolling_ || pollQueued_);
}

void KavoListSync::waitForWorkerOnlyForTesting()
{
    worker_.waitForDone();
}
