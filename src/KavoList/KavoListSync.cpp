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

namespace {

const QString logCategory = QStringLiteral("kavoList.sync");

} // namespace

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
    const auto stored = Platform::defaultsStore().standard().value(sizeCapKey);
    const int cap = stored && stored->isDouble() ? stored->toInt() : 0;
    syncSizeCapMB_ = cap == 0 ? KavoListSyncPolicy::defaultSizeCapMB : cap;
    if (!AppStoreOverride::isOverridden())
        marks_ = tombstones_.load();
    if (localContainer_) {
        connect(localContainer_, &KavoListStore::changed, this, [this] {
            repairWanted_ = true;
            driver_.noteLocalChange();
        });
    }
    connect(&driver_, &SyncDriver::storageFull, this, &KavoListSync::storageFull);
    if (!hasUsableDeviceName())
        Platform::log().warning(logCategory,
                                QStringLiteral("This device's name cannot name a sync file; "
                                               "snippets are not synced"));
}

KavoListSync::~KavoListSync() = default;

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
        driver_.noteLocalChange();
        emit syncSizeCapMBChanged();
    }
}

void KavoListSync::startSync()
{
    LaunchLog::record(QStringLiteral("KavoListSync.startSync"));
    driver_.start();
}

void KavoListSync::stopSync()
{
    driver_.stop();
}

void KavoListSync::saveMarks()
{
    tombstones_.save(marks_);
    marksSaved_ = true;
}

bool KavoListSync::canPass()
{
    return !AppStoreOverride::isOverridden() && hasUsableDeviceName();
}

void KavoListSync::beforePass()
{
    const KavoListTombstones kept = KavoListSyncMerge::unexpired(marks_, Platform::clock().now());
    if (kept.size() != marks_.size()) {
        marks_ = kept;
        driver_.noteLocalChange();
        saveMarks();
    } else if (!marksSaved_) {
        saveMarks();
    }
    if (!repairWanted_)
        return;
    QList<TextReplacement> items = localContainer_->items();
    const auto repaired = KavoListSyncMerge::repairDuplicateIds(items);
    if (!repaired.isEmpty()) {
        QList<TextReplacement> changed;
        for (qsizetype index : repaired)
            changed << items.at(index);
        localContainer_->update(changed);
    }
    repairWanted_ = false;
}

std::function<SyncPassFound()> KavoListSync::preparePass(const SyncPassPlan& plan)
{
    QList<TextReplacement> items;
    if (plan.publish)
        items = localContainer_->items();
    return [this, items, marks = marks_, now = Platform::clock().now(),
            cap = qint64(syncSizeCapMB_), publish = plan.publish, mergeWanted = plan.mergeWanted,
            device = deviceName_] {
        SyncPassFound found;
        const auto folder = KavoListCloudSync::directory(storage_, &found.refusal);
        if (folder) {
            found.folders = {*folder};
            if (publish)
                found.outcome =
                    KavoListCloudSync::publish(KavoListSyncMerge::publishable(items, marks, cap),
                                               device, *folder, driver_.files());
            found.peersChanged = KavoListCloudSync::readChangedOtherDevices(
                device, *folder, driver_.files(), now, peers_, &found.peerFiles, &skipped_);
        }
        QMap<QString, QList<KavoListSyncedRecord>> devices;
        if (found.peersChanged || mergeWanted)
            devices = peers_;
        const QString misnamed = folder && skipped_.freshMisnamed > 0
                                     ? SkippedInPeers::misnamedLine(QStringLiteral("snippet"),
                                                                    *folder, skipped_.freshMisnamed)
                                     : QString();
        found.handBack = [this, devices = std::move(devices), unread = skipped_.ids(), misnamed,
                          misnamedNow = folder ? skipped_.misnamed : 0,
                          skipped =
                              folder ? skipped_.fresh : decltype(skipped_.fresh)()](bool merge) {
            // Said once per version of a file: only a file that changed is read again.
            for (const auto& [path, count] : skipped)
                Platform::log().warning(
                    logCategory, SkippedInPeers::line(QStringLiteral("snippet"), path, count));
            // Said once per change of how many there are.
            if (!misnamed.isEmpty())
                Platform::log().warning(logCategory, misnamed);
            if (localContainer_)
                localContainer_->setMisnamedPeerFiles(misnamedNow);
            if (merge)
                this->merge(devices, unread);
        };
        return found;
    };
}

void KavoListSync::say(const QString& line)
{
    Platform::log().warning(logCategory, line);
}

void KavoListSync::merge(const QMap<QString, QList<KavoListSyncedRecord>>& devices,
                         const QSet<QUuid>& unread)
{
    // Against the store and the marks as they are now, not as they were when the worker read
    // the folder: a deletion or an edit made meanwhile stands.
    const QList<TextReplacement> local = localContainer_->items();
    const auto plan =
        KavoListSyncMerge::plan(local, KavoListSyncMerge::winners(devices, unread), marks_);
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
    saveMarks();
    driver_.noteLocalChange();
    // Sync off shares nothing: the mark waits for the next poll. Queued, so the caller's
    // removal of the item from the store comes first; a poll under way takes the mark up in
    // the pass that follows it.
    if (hasUsableDeviceName())
        driver_.passSoon();
}
