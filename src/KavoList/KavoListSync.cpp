#include "KavoList/KavoListSync.h"

#include "AppSupport/AppStoreOverride.h"
#include "AppSupport/StandIn.h"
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
    StandIn::record(QStringLiteral("KavoListSync.init"));
    worker_.setMaxThreadCount(1);
    const auto stored = Platform::defaultsStore().standard().value(sizeCapKey);
    const int cap = stored && stored->isDouble() ? stored->toInt() : 0;
    syncSizeCapMB_ = cap == 0 ? KavoListSyncPolicy::defaultSizeCapMB : cap;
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
    if (differs)
        emit syncSizeCapMBChanged();
}

void KavoListSync::startSync()
{
    StandIn::record(QStringLiteral("KavoListSync.startSync"));
    pollTimer_ = std::make_unique<QTimer>();
    pollTimer_->setInterval(pollIntervalMilliseconds);
    QPointer<KavoListSync> self(this);
    connect(pollTimer_.get(), &QTimer::timeout, this, [self] {
        if (self)
            self->poll();
    });
    pollTimer_->start();
    ++timersStarted_;
}

void KavoListSync::stopSync()
{
    pollTimer_.reset();
}

void KavoListSync::poll()
{
    if (AppStoreOverride::isOverridden() || isPolling_ || !hasUsableDeviceName())
        return;
    QList<TextReplacement> items = localContainer_->items();
    const auto repaired = KavoListSyncMerge::repairDuplicateIds(items);
    if (!repaired.isEmpty()) {
        QList<TextReplacement> changed;
        for (qsizetype index : repaired)
            changed << items.at(index);
        localContainer_->update(changed);
    }
    isPolling_ = true;
    const QDateTime now = Platform::clock().now();
    const qint64 cap = syncSizeCapMB_;
    const SyncStorage* storage = &storage_;
    QPointer<KavoListSync> self(this);
    worker_.start([self, items, now, cap, storage, tombstones = tombstones_, device = deviceName_] {
        const KavoListTombstones marks = KavoListSyncMerge::unexpired(tombstones.load(), now);
        KavoListCloudSync::publish(KavoListSyncMerge::publishable(items, marks, cap), device,
                                   *storage);
        tombstones.save(marks);
        auto devices = KavoListCloudSync::readOtherDevices(device, *storage);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, devices = std::move(devices), marks] {
                if (!self)
                    return;
                self->isPolling_ = false;
                self->merge(devices, marks);
            },
            Qt::QueuedConnection);
    });
}

void KavoListSync::merge(const QMap<QString, QList<KavoListSyncedRecord>>& devices,
                         const KavoListTombstones& marks)
{
    // The store may have changed while the worker ran: the plan is made against it as it is.
    const QList<TextReplacement> local = localContainer_->items();
    const auto plan = KavoListSyncMerge::plan(local, KavoListSyncMerge::winners(devices), marks);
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
    worker_.waitForDone();
    KavoListTombstones marks = tombstones_.load();
    marks.insert(id, Platform::clock().now());
    tombstones_.save(marks);
    // Sync off shares nothing: the mark waits for the next poll.
    if (!pollTimer_ || !hasUsableDeviceName())
        return;
    KavoListCloudSync::publish(
        KavoListSyncMerge::publishable(localContainer_->items(), marks, syncSizeCapMB_),
        deviceName_, storage_);
}

void KavoListSync::waitForWorkForTesting()
{
    worker_.waitForDone();
    QCoreApplication::sendPostedEvents(QCoreApplication::instance(), QEvent::MetaCall);
}
