#include "Clipboard/ClipboardSync.h"

#include "AppSupport/AppStoreOverride.h"
#include "AppSupport/LaunchLog.h"
#include "ClipboardHistoryKit/ClipboardAsset.h"
#include "ClipboardHistoryKit/ClipboardSyncMerge.h"
#include "Platform/Clock.h"
#include "Platform/Log.h"
#include "Platform/Platform.h"
#include "SyncFolderKit/SyncFiles.h"
#include "SyncFolderKit/SyncStorage.h"

namespace {

// A rich item as the worker needs it: the bytes only when its asset is not known to be there.
struct RichOut {
    ClipboardCloudRichClip clip;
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
    LaunchLog::record(QStringLiteral("ClipboardSync.init"));
    if (model && deletions_.isForgotten())
        model->noteForgottenDeletions();
    if (model) {
        connect(model, &ClipboardModel::itemsDeleted, this, [this](const QList<QUuid>& ids) {
            deletions_.record(ids, Platform::clock().now());
            driver_.noteLocalChange();
        });
        const auto changed = [this] { driver_.noteLocalChange(); };
        connect(&model->container(), &ClipboardStore::itemsChanged, this, changed);
        connect(model, &ClipboardModel::historyChanged, this, changed);
        connect(model, &ClipboardModel::storageChanged, this, changed);
        connect(model, &ClipboardModel::changed, this, changed);
    }
    connect(&driver_, &SyncDriver::storageFull, this, &ClipboardSync::storageFull);
}

ClipboardSync::~ClipboardSync() = default;

bool ClipboardSync::canPass()
{
    return !AppStoreOverride::isOverridden() && model_;
}

void ClipboardSync::startSync()
{
    driver_.start();
    LaunchLog::record(QStringLiteral("ClipboardSync.startSync"));
}

void ClipboardSync::say(const QString& line)
{
    Platform::log().warning(logCategory, line);
}

void ClipboardSync::skippedWhileBusy()
{
    Platform::log().info(logCategory, QStringLiteral("poll skipped: previous poll still running"));
}

std::function<SyncPassFound()> ClipboardSync::preparePass(const SyncPassPlan& plan)
{
    const bool publish = plan.publish;
    ClipboardSyncedState state;
    QList<RichOut> riches;
    if (publish) {
        const qint64 limit = ClipboardStorageLimits::bytes(model_->storageLimits().maxSyncMB);
        state.historyLimit = model_->historyLimit();
        state.historyLimitUpdatedAt = model_->historyLimitUpdatedAt();
        state.richClips = QList<ClipboardCloudRichClip>{};
        for (const auto& item : model_->items()) {
            if (item->storedBytes() > limit)
                continue;
            if (item->kind() == ClipKind::text) {
                state.clips.append({item->uuid(), item->text(), item->createdAt()});
                continue;
            }
            const auto kind = richKindOf(item->kind());
            const bool hasBytes =
                item->kind() == ClipKind::richText ? item->hasRichTextData() : item->hasImageData();
            if (!kind || !hasBytes || item->storedBytes() <= 0)
                continue;
            RichOut out;
            out.clip = {item->uuid(),
                        *kind,
                        item->text(),
                        item->createdAt(),
                        assetNames_.value(item->uuid()),
                        item->storedBytes()};
            // The bytes are fetched only while the asset is not known to be in the folder;
            // naming and writing them is the worker's.
            if (out.clip.assetName.isEmpty() || !writtenAssets_.contains(out.clip.assetName)) {
                const auto bytes =
                    item->kind() == ClipKind::richText ? item->richTextData() : item->imageData();
                if (!bytes || bytes->isEmpty())
                    continue;
                out.bytes = *bytes;
                out.clip.byteCount = bytes->size();
            }
            riches.append(out);
        }
    }
    // What the worker needs to pick the assets worth reading for an import.
    QSet<QUuid> existing = deletions_.ids(Platform::clock().now());
    QList<ClipboardSyncMerge::Dated> local;
    for (const auto& item : model_->items()) {
        existing.insert(item->uuid());
        if (!item->isStarred())
            local.append({item->uuid(), item->createdAt()});
    }
    const int countLimit = ClipboardHistoryLimits::count(model_->historyLimit());

    return [this, state, riches, publish, existing, local, countLimit, declined = declinedIDs_,
            device = deviceName_, now = Platform::clock().now()]() mutable {
        SyncPassFound found;
        QHash<QUuid, QString> assetNames;
        QSet<QString> written;
        QSet<QString> missing;
        QHash<QString, ClipboardCloudSync::AssetRead> assetReads;
        const auto folder = ClipboardCloudSync::directory(storage_, &found.refusal);
        const auto assets =
            folder ? ClipboardCloudSync::assetDirectoryIn(*folder, &found.refusal) : std::nullopt;
        if (folder && assets) {
            found.folders = {*folder, *assets};
            if (publish) {
                for (auto& rich : riches) {
                    if (rich.clip.assetName.isEmpty())
                        rich.clip.assetName = ClipboardAsset::name(rich.bytes, rich.clip.kind);
                    assetNames.insert(rich.clip.id, rich.clip.assetName);
                    if (rich.bytes.isEmpty()) {
                        // Written before; one that went missing is written again next time.
                        if (!SyncFiles::exists(*assets + u'/' + rich.clip.assetName))
                            missing.insert(rich.clip.assetName);
                    } else if (ClipboardCloudSync::writeAssetIfNeeded(
                                   rich.bytes, rich.clip.assetName, *assets)) {
                        written.insert(rich.clip.assetName);
                    }
                    state.richClips->append(rich.clip);
                }
                found.outcome =
                    ClipboardCloudSync::publish(state, device, *folder, driver_.files());
            }
            const bool peersChanged = ClipboardCloudSync::readChangedOtherDevices(
                device, *folder, driver_.files(), now, peers_, &found.peerFiles, &skipped_);
            // Only the assets an import could take are read, each at most once per change.
            QList<ClipboardSyncMerge::Dated> incoming;
            const auto candidates = ClipboardSyncMerge::newRichClips(peers_, existing);
            for (const auto& clip : candidates)
                incoming.append({clip.id, clip.createdAt});
            for (const auto& clip : ClipboardSyncMerge::newClips(
                     peers_, existing, ClipboardCloudSync::selfTestJunkText))
                incoming.append({clip.id, clip.createdAt});
            const QSet<QUuid> accepted =
                ClipboardSyncMerge::incomingWithinLimit(incoming, local, countLimit, declined);
            QHash<QString, ClipboardCloudSync::AssetReadOutcome> outcomes;
            for (const auto& clip : candidates) {
                if (accepted.contains(clip.id) && !assetReads.contains(clip.assetName)) {
                    const auto read = assetReader_.read(clip.assetName, *assets);
                    outcomes.insert(clip.assetName, read.outcome);
                    assetReads.insert(clip.assetName, read);
                }
            }
            // An asset an import waits for arrived, went or changed since the last pass.
            found.peersChanged = peersChanged || outcomes != assetOutcomes_;
            assetOutcomes_ = outcomes;
        }
        found.handBack = [this, assetNames = std::move(assetNames), written = std::move(written),
                          missing = std::move(missing), states = peers_,
                          assetReads = std::move(assetReads),
                          skipped = folder && assets ? skipped_.fresh
                                                     : decltype(skipped_.fresh)()](bool merge) {
            // Said once per version of a file: only a file that changed is read again.
            for (const auto& [path, count] : skipped)
                Platform::log().warning(
                    logCategory, SkippedInPeers::line(QStringLiteral("clipboard"), path, count));
            for (auto it = assetNames.cbegin(); it != assetNames.cend(); ++it)
                assetNames_.insert(it.key(), it.value());
            writtenAssets_ += written;
            if (!missing.isEmpty()) {
                writtenAssets_ -= missing;
                driver_.noteLocalChange();
            }
            if (merge)
                importPulled(states, assetReads);
        };
        return found;
    };
}

void ClipboardSync::importPulled(const QMap<QString, ClipboardSyncedState>& states,
                                 const QHash<QString, ClipboardCloudSync::AssetRead>& assets)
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
        // Read by the worker; an asset it did not read (the history moved meanwhile) is
        // looked for at the next pass.
        const ClipboardCloudSync::AssetRead read = assets.value(rich.assetName);
        using O = ClipboardCloudSync::AssetReadOutcome;
        if (read.outcome == O::corrupt) {
            if (!corruptLogged_.contains(rich.assetName))
                log.error(logCategory,
                          QStringLiteral("asset %1 failed its content check; not imported")
                              .arg(rich.assetName));
            corruptLogged_.insert(rich.assetName);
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
