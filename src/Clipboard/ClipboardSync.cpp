#include "Clipboard/ClipboardSync.h"

#include "AppSupport/AppStoreOverride.h"
#include "AppSupport/StandIn.h"
#include "ClipboardHistoryKit/ClipboardAsset.h"
#include "ClipboardHistoryKit/ClipboardSyncMerge.h"
#include "Platform/Clock.h"
#include "Platform/Log.h"
#include "Platform/Platform.h"
#include "SyncFolderKit/SyncStorage.h"

#include <QCoreApplication>

namespace {

struct Asset {
    QString name;
    QByteArray bytes;
};

std::optional<ClipboardRichKind> richKindOf(ClipKind kind)
{
    switch (kind) {
    case ClipKind::image:
        return ClipboardRichKind::image;
    case ClipKind::gif:
        return ClipboardRichKind::gif;
    case ClipKind::richText:
        return ClipboardRichKind::richText;
    case ClipKind::text:
        break;
    }
    return std::nullopt;
}

QString idText(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

} // namespace

ClipboardSync::ClipboardSync(ClipboardModel* model, QString deviceName, QString deletionsPath,
                             QObject* parent)
    : ClipboardSync(model, std::move(deviceName), std::move(deletionsPath), SyncStorage::shared(),
                    parent)
{}

ClipboardSync::ClipboardSync(ClipboardModel* model, QString deviceName, QString deletionsPath,
                             const SyncStorage& storage, QObject* parent)
    : QObject(parent), model_(model), deviceName_(std::move(deviceName)), storage_(storage),
      deletions_(std::move(deletionsPath))
{
    StandIn::record(QStringLiteral("ClipboardSync.init"));
    // One worker: a tick's file work never overlaps another's.
    worker_.setMaxThreadCount(1);
    if (model) {
        connect(model, &ClipboardModel::itemsDeleted, this, [this](const QList<QUuid>& ids) {
            deletions_.record(ids, Platform::clock().now());
        });
    }
}

ClipboardSync::~ClipboardSync()
{
    worker_.waitForDone();
}

void ClipboardSync::startSync()
{
    pollTimer_ = std::make_unique<QTimer>();
    pollTimer_->setInterval(pollIntervalMilliseconds);
    connect(pollTimer_.get(), &QTimer::timeout, this, &ClipboardSync::pollOnce);
    pollTimer_->start();
    ++timersStarted_;
    StandIn::record(QStringLiteral("ClipboardSync.startSync"));
}

void ClipboardSync::stopSync()
{
    pollTimer_.reset();
}

void ClipboardSync::pollOnce()
{
    auto& log = Platform::log();
    if (isPolling_) {
        log.info(logCategory, QStringLiteral("poll skipped: previous poll still running"));
        return;
    }
    if (AppStoreOverride::isOverridden() || !model_)
        return;

    const qint64 limit = ClipboardStorageLimits::bytes(model_->storageLimits().maxSyncMB);
    ClipboardSyncedState state;
    state.historyLimit = model_->historyLimit();
    state.historyLimitUpdatedAt = model_->historyLimitUpdatedAt();
    state.richClips = QList<ClipboardCloudRichClip>{};
    QList<Asset> assets;
    for (const auto& item : model_->items()) {
        if (item->storedBytes() > limit)
            continue;
        if (item->kind() == ClipKind::text) {
            state.clips.append({item->uuid(), item->text(), item->createdAt()});
            continue;
        }
        const auto kind = richKindOf(item->kind());
        const auto bytes =
            item->kind() == ClipKind::richText ? item->richTextData() : item->imageData();
        if (!kind || !bytes || bytes->isEmpty())
            continue;
        auto name = assetNames_.constFind(item->uuid());
        if (name == assetNames_.cend())
            name = assetNames_.insert(item->uuid(), ClipboardAsset::name(*bytes, *kind));
        state.richClips->append(
            {item->uuid(), *kind, item->text(), item->createdAt(), *name, bytes->size()});
        assets.append({*name, *bytes});
    }

    isPolling_ = true;
    const SyncStorage* storage = &storage_;
    QPointer<ClipboardSync> self(this);
    worker_.start([self, state, assets, device = deviceName_, storage] {
        for (const auto& asset : assets)
            ClipboardCloudSync::writeAssetIfNeeded(asset.bytes, asset.name, *storage);
        ClipboardCloudSync::publish(state, device, *storage);
        auto pulled = ClipboardCloudSync::readOtherDevices(device, *storage);
        // Back on the main thread; dropped when the poller is gone by then.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, pulled = std::move(pulled)] {
                if (!self)
                    return;
                self->isPolling_ = false;
                self->importPulled(pulled);
            },
            Qt::QueuedConnection);
    });
}

void ClipboardSync::waitForWorkForTesting()
{
    worker_.waitForDone();
    QCoreApplication::sendPostedEvents(QCoreApplication::instance(), QEvent::MetaCall);
}

void ClipboardSync::importPulled(const QMap<QString, ClipboardSyncedState>& states)
{
    if (!model_)
        return;
    auto& log = Platform::log();

    // The newest history length wins; a stamp equal to ours changes nothing.
    const ClipboardSyncedState* newest = nullptr;
    for (const auto& state : states) {
        if (!newest || state.historyLimitUpdatedAt > newest->historyLimitUpdatedAt)
            newest = &state;
    }
    if (newest && newest->historyLimitUpdatedAt > model_->historyLimitUpdatedAt())
        model_->applyRemoteHistoryLimit(newest->historyLimit, newest->historyLimitUpdatedAt);

    QSet<QUuid> existing = deletions_.ids(Platform::clock().now());
    QList<ClipboardSyncMerge::Dated> local;
    for (const auto& item : model_->items()) {
        existing.insert(item->uuid());
        if (!item->isStarred())
            local.append({item->uuid(), item->createdAt()});
    }
    const auto texts =
        ClipboardSyncMerge::newClips(states, existing, ClipboardCloudSync::selfTestJunkText);
    const auto riches = ClipboardSyncMerge::newRichClips(states, existing);
    QList<ClipboardSyncMerge::Dated> incoming;
    for (const auto& clip : texts)
        incoming.append({clip.id, clip.createdAt});
    for (const auto& clip : riches)
        incoming.append({clip.id, clip.createdAt});
    const int countLimit = ClipboardHistoryLimits::count(model_->historyLimit());
    const QSet<QUuid> accepted =
        ClipboardSyncMerge::incomingWithinLimit(incoming, local, countLimit, declinedIDs_);

    QList<ClipItemPtr> imported;
    for (const auto& rich : riches) {
        if (!accepted.contains(rich.id))
            continue;
        const auto read = ClipboardCloudSync::readAsset(rich.assetName, storage_);
        using O = ClipboardCloudSync::AssetReadOutcome;
        if (read.outcome == O::corrupt) {
            log.error(logCategory, QStringLiteral("asset %1 failed its content check; not imported")
                                       .arg(rich.assetName));
            continue;
        }
        if (read.outcome != O::ready) {
            log.info(logCategory, QStringLiteral("waiting for asset %1 of %2 id=%3")
                                      .arg(rich.assetName, ClipboardRichKinds::rawValue(rich.kind),
                                           idText(rich.id)));
            continue;
        }
        ClipItemPtr item;
        switch (rich.kind) {
        case ClipboardRichKind::image:
            item = ClipItem::makeImage(read.bytes);
            break;
        case ClipboardRichKind::gif:
            item = ClipItem::makeGif(read.bytes);
            break;
        case ClipboardRichKind::richText:
            item = ClipItem::makeRichText(read.bytes, rich.text);
            break;
        }
        item->setUuid(rich.id);
        item->setCreatedAt(rich.createdAt);
        assetNames_.insert(rich.id, rich.assetName);
        imported.append(item);
        log.info(logCategory, QStringLiteral("imported %1 id=%2 bytes=%3")
                                  .arg(ClipboardRichKinds::rawValue(rich.kind), idText(rich.id))
                                  .arg(read.bytes.size()));
    }
    for (const auto& clip : texts) {
        if (!accepted.contains(clip.id))
            continue;
        auto item = ClipItem::makeText(clip.text);
        item->setUuid(clip.id);
        item->setCreatedAt(clip.createdAt);
        imported.append(item);
        log.info(logCategory,
                 QStringLiteral("imported clip id=%1 createdAt=%2")
                     .arg(idText(clip.id))
                     .arg(double(clip.createdAt.toMSecsSinceEpoch()) / 1000.0, 0, 'f', 6));
    }
    if (accepted.size() < incoming.size()) {
        log.info(logCategory,
                 QStringLiteral("left %1 older clip(s) from other devices out: history limit %2")
                     .arg(incoming.size() - accepted.size())
                     .arg(countLimit));
    }
    if (imported.isEmpty())
        return;
    model_->container().insert(imported);
    model_->prune();
    for (const auto& item : imported) {
        if (!item->isInserted())
            declinedIDs_.insert(item->uuid());
    }
}
