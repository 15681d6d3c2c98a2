#include "Clipboard/ClipboardSync.h"

#include "AppSupport/AppStoreOverride.h"
#include "AppSupport/LaunchLog.h"
#include "ClipboardHistoryKit/ClipboardAsset.h"
#include "ClipboardHistoryKit/ClipboardSyncMerge.h"
#include "Platform/Clock.h"
#include "Platform/Log.h"
#include "Platform/Memory.h"
#include "Platform/Platform.h"
#include "Platform/UserDefaults.h"
#include "SyncFolderKit/SyncFileTracker.h"
#include "SyncFolderKit/SyncFiles.h"
#include "SyncFolderKit/SyncStorage.h"

#include <QCryptographicHash>
#include <QScopeGuard>

namespace {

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

// Everything a publication's file is made of, asset names aside (they follow from the bytes,
// which never change for a record).
QByteArray digestOf(const ClipboardSyncedState& state, const QList<QByteArray>& riches,
                    const QString& device)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    const auto add = [&hash](const QString& text) {
        const QByteArray bytes = text.toUtf8();
        const qint64 size = bytes.size();
        hash.addData(QByteArrayView(reinterpret_cast<const char*>(&size), sizeof size));
        hash.addData(bytes);
    };
    add(device);
    add(QString::number(ClipboardHistoryLimits::count(state.historyLimit)));
    add(QString::number(state.historyLimitUpdatedAt.toMSecsSinceEpoch()));
    for (const auto& clip : state.clips) {
        add(clip.id.toString());
        add(clip.text);
        add(QString::number(clip.createdAt.toMSecsSinceEpoch()));
    }
    for (const QByteArray& rich : riches)
        hash.addData(rich);
    return hash.result().toHex();
}

// What a publication's file is made of when the history file stamps its changes: the stamp
// and the settings that pick and head the records.
QByteArray stampDigestOf(const QString& stamp, const ClipboardSyncedState& state,
                         qint64 syncLimitBytes, const QString& device)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QString& part : {QStringLiteral("stamp"), device, stamp,
                                QString::number(ClipboardHistoryLimits::count(state.historyLimit)),
                                QString::number(state.historyLimitUpdatedAt.toMSecsSinceEpoch()),
                                QString::number(syncLimitBytes)}) {
        const QByteArray bytes = part.toUtf8();
        const qint64 size = bytes.size();
        hash.addData(QByteArrayView(reinterpret_cast<const char*>(&size), sizeof size));
        hash.addData(bytes);
    }
    return hash.result().toHex();
}

// A record as a publication takes it: texts as they are, the others with their bytes somewhere.
struct PublishedRecord {
    QUuid id;
    ClipKind kind = ClipKind::text;
    QString text;
    QDateTime createdAt;
    qint64 storedBytes = 0;
    bool hasBytes = false;
};

QString markerOf(const QByteArray& digest, const std::optional<SyncFileStamp>& stamp)
{
    if (!stamp)
        return {};
    return QStringLiteral("%1 %2 %3 %4 %5")
        .arg(QString::fromLatin1(digest))
        .arg(stamp->device)
        .arg(stamp->inode)
        .arg(stamp->size)
        .arg(stamp->modifiedNanoseconds);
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
    // The model is the main thread's: the worker gets copies.
    std::optional<Publication> published;
    if (plan.publish) {
        published = snapshotToPublish();
        published->lastPublication =
            Platform::userDefaults().string(lastPublicationKey).value_or(QString());
    }
    return [this, published = std::move(published), base = mergeBase(), declined = declinedIDs_,
            device = deviceName_, now = Platform::clock().now()] {
        return runPass(published, base, declined, device, now);
    };
}

namespace {

// Adds the record to the publication as the other devices read it; false when it is not
// offered (over the sync size limit, or a picture without bytes).
bool publish(const PublishedRecord& record, qint64 limit, ClipboardSyncedState& state,
             ClipboardCloudRichClip& rich)
{
    if (record.storedBytes > limit)
        return false;
    if (record.kind == ClipKind::text) {
        state.clips.append({record.id, record.text, record.createdAt});
        return false;
    }
    const auto kind = richKindOf(record.kind);
    if (!kind || !record.hasBytes || record.storedBytes <= 0)
        return false;
    rich = {record.id, *kind, record.text, record.createdAt, QString(), record.storedBytes};
    return true;
}

} // namespace

ClipboardSync::Publication ClipboardSync::snapshotToPublish() const
{
    Publication out;
    const qint64 limit = ClipboardStorageLimits::bytes(model_->storageLimits().maxSyncMB);
    out.state.historyLimit = model_->historyLimit();
    out.state.historyLimitUpdatedAt = model_->historyLimitUpdatedAt();
    out.state.richClips = QList<ClipboardCloudRichClip>{};
    out.storePath = model_->container().path();
    out.syncLimitBytes = limit;
    auto& store = model_->container();
    out.storeStamp = store.changeStamp();
    if (out.storeStamp && !store.isRead()) {
        // The file is the whole history: the worker reads it there, and only when the stamp
        // says it changed since it was published.
        out.fromFile = true;
        out.assetNames = assetNames_;
        out.writtenAssets = writtenAssets_;
        return out;
    }
    for (const auto& item : model_->items()) {
        const PublishedRecord record{item->uuid(),
                                     item->kind(),
                                     item->text(),
                                     item->createdAt(),
                                     item->storedBytes(),
                                     item->kind() == ClipKind::richText ? item->hasRichTextData()
                                                                        : item->hasImageData()};
        RichOut rich;
        if (!publish(record, limit, out.state, rich.clip))
            continue;
        rich.clip.assetName = assetNames_.value(item->uuid());
        rich.knownInFolder =
            !rich.clip.assetName.isEmpty() && writtenAssets_.contains(rich.clip.assetName);
        // No bytes are read here: the worker reads those it needs from the file.
        if (const auto& held = item->heldBytes()) {
            if (held->isEmpty())
                continue;
            rich.bytes = *held;
            rich.clip.byteCount = held->size();
        } else {
            rich.rowId = item->rowId();
        }
        out.riches.append(rich);
    }
    return out;
}

bool ClipboardSync::readPublication(Publication& publication)
{
    using Platform::Sqlite::Statement;
    auto* database = storeReader(publication.storePath);
    if (!database)
        return false;
    // The stamp and the rows of one moment: what is published is what the stamp stands for.
    if (database->execute(QStringLiteral("BEGIN")))
        return false;
    const auto end = qScopeGuard([database] { database->execute(QStringLiteral("COMMIT")); });
    publication.storeStamp = ClipboardStore::changeStampIn(*database);
    auto select = database->prepare(QStringLiteral(
        "SELECT id, kind, text, created_at, uuid, stored_bytes, image_data IS NOT NULL,"
        " rich_text_data IS NOT NULL FROM clip_items ORDER BY created_at DESC, id DESC"));
    if (!publication.storeStamp || !select)
        return false;
    return select->forEachRow([&] {
        const auto kind = ClipKinds::fromRawValue(select->text(1));
        if (!kind)
            return; // never written by us, not in the history
        const PublishedRecord record{QUuid::fromString(select->text(4)),
                                     *kind,
                                     select->text(2),
                                     ClipDates::dateTime(select->real(3)),
                                     select->int64(5),
                                     select->int64(*kind == ClipKind::richText ? 7 : 6) != 0};
        RichOut rich;
        if (!publish(record, publication.syncLimitBytes, publication.state, rich.clip))
            return;
        rich.clip.assetName = publication.assetNames.value(record.id);
        rich.knownInFolder = !rich.clip.assetName.isEmpty() &&
                             publication.writtenAssets.contains(rich.clip.assetName);
        rich.rowId = select->int64(0);
        publication.riches.append(rich);
    });
}

ClipboardSync::Base ClipboardSync::mergeBase() const
{
    Base base;
    base.merge.existingIDs = deletions_.ids(Platform::clock().now());
    const auto& store = model_->container();
    for (const auto& item : store.loaded())
        base.merge.hold(item->uuid(), item->createdAt(), item->isStarred());
    base.merge.limit = ClipboardHistoryLimits::count(model_->historyLimit());
    base.unread = store.unread();
    base.storePath = store.path();
    return base;
}

ClipboardSyncMerge::MergeBase ClipboardSync::wholeMergeBase() const
{
    // The rows of the file as they were beside the records taken: rows read in meanwhile were
    // not in memory then.
    auto base = mergeBase();
    model_->container().forEachUnread(
        base.unread, [&base](const QUuid& id, const QDateTime& createdAt, bool pinned) {
            base.merge.hold(id, createdAt, pinned);
        });
    return base.merge;
}

SyncPassFound ClipboardSync::runPass(const std::optional<Publication>& publication, Base base,
                                     const QSet<QUuid>& declined, const QString& device,
                                     const QDateTime& now)
{
    SyncPassFound found;
    WorkerFindings findings;
    const auto folder = ClipboardCloudSync::directory(storage_, &found.refusal);
    const auto assets =
        folder ? ClipboardCloudSync::assetDirectoryIn(*folder, &found.refusal) : std::nullopt;
    if (folder && assets) {
        found.folders = {*folder, *assets};
        findings.folder = *folder;
        if (publication) {
            found.outcome = publishAssetsAndState(*publication, device, *folder, *assets, findings);
            // What this device published before served the run's first publication only.
            if (ownRichClips_)
                ownRichClips_->clear();
        }
        const bool peersChanged = ClipboardCloudSync::readChangedOtherDevices(
            device, *folder, driver_.files(), now, peers_, &found.peerFiles, &skipped_);
        // Only what a peer offers is looked up among the rows not in memory.
        if (!peers_.isEmpty() && base.unread.any) {
            if (auto* database = storeReader(base.storePath))
                ClipboardStore::forEachUnread(
                    *database, base.unread,
                    [&base](const QUuid& id, const QDateTime& createdAt, bool pinned) {
                        base.merge.hold(id, createdAt, pinned);
                    });
        }
        const auto outcomes = readAssetsForImport(base.merge, declined, *assets, findings);
        // An asset an import waits for arrived, went or changed since the last pass.
        found.peersChanged = peersChanged || outcomes != assetOutcomes_;
        assetOutcomes_ = outcomes;
    }
    found.handBack = handBack(std::move(findings), folder && assets);
    // A publication of a long history builds and reads megabytes of text for a moment; the
    // allocator would keep those pages for good in a process that then rests.
    if (publication)
        Platform::returnFreeMemoryToSystem();
    return found;
}

SyncPublishOutcome ClipboardSync::publishAssetsAndState(Publication publication,
                                                        const QString& device,
                                                        const QString& folder,
                                                        const QString& assets,
                                                        WorkerFindings& findings)
{
    QList<QByteArray> richParts;
    richParts.reserve(publication.riches.size());
    for (const auto& rich : publication.riches) {
        richParts << (rich.clip.id.toString() + u' ' +
                      ClipboardRichKinds::rawValue(rich.clip.kind) + u' ' +
                      QString::number(rich.clip.createdAt.toMSecsSinceEpoch()) + u' ' +
                      QString::number(rich.clip.byteCount) + u' ' + rich.clip.text)
                         .toUtf8();
    }
    const auto digestNow = [&] {
        return publication.storeStamp ? stampDigestOf(*publication.storeStamp, publication.state,
                                                      publication.syncLimitBytes, device)
                                      : digestOf(publication.state, richParts, device);
    };
    QByteArray digest = digestNow();
    richParts.clear();
    const auto destination = SyncFiles::deviceFile(folder, device, QStringLiteral("json"));
    // The same records as the last publication, whose file is still the one written then: a
    // start of a long history need not encode it (nor read it) to find that out.
    if (destination && !publication.lastPublication.isEmpty() &&
        publication.lastPublication == markerOf(digest, SyncFileStamp::of(*destination))) {
        findings.lastPublication = publication.lastPublication;
        return SyncPublishOutcome::unchanged;
    }
    if (publication.fromFile) {
        if (!readPublication(publication))
            return SyncPublishOutcome::failed;
        // The stamp of the rows read, which may be newer than the one looked at.
        digest = digestNow();
    }
    for (auto& rich : publication.riches) {
        if (rich.clip.assetName.isEmpty() && rich.bytes.isEmpty())
            rich.clip.assetName = publishedAssetName(rich.clip, device, folder);
        // An asset named before is looked for; one that went missing is written again.
        const bool there = !rich.clip.assetName.isEmpty() && rich.bytes.isEmpty() &&
                           ClipboardCloudSync::hasAsset(rich.clip.assetName, assets);
        if (!there) {
            if (rich.bytes.isEmpty())
                rich.bytes = storedBytes(publication.storePath, rich);
            if (rich.bytes.isEmpty())
                continue; // its bytes did not read: not offered
            rich.clip.byteCount = rich.bytes.size();
            if (rich.clip.assetName.isEmpty())
                rich.clip.assetName = ClipboardAsset::name(rich.bytes, rich.clip.kind);
            if (ClipboardCloudSync::writeAssetIfNeeded(rich.bytes, rich.clip.assetName, assets))
                findings.written.insert(rich.clip.assetName);
            rich.bytes.clear();
        } else if (!rich.knownInFolder) {
            findings.written.insert(rich.clip.assetName);
        }
        findings.assetNames.insert(rich.clip.id, rich.clip.assetName);
        // Assets go before the state that names them: a peer that sees a record finds its asset
        // there or on its way.
        publication.state.richClips->append(rich.clip);
    }
    const auto outcome =
        ClipboardCloudSync::publish(publication.state, device, folder, driver_.files());
    if (destination && SyncFileTracker::landed(outcome))
        findings.lastPublication = markerOf(digest, SyncFileStamp::of(*destination));
    return outcome;
}

QString ClipboardSync::publishedAssetName(const ClipboardCloudRichClip& clip, const QString& device,
                                          const QString& folder)
{
    // Read once a run, at the first record that needs it.
    if (!ownRichClips_)
        ownRichClips_ = ClipboardCloudSync::publishedRichClips(device, folder);
    const auto found = ownRichClips_->constFind(clip.id);
    // The same record as then: its bytes never change, so neither does their digest.
    // Whether its asset is still there is the caller's to look.
    if (found == ownRichClips_->constEnd() || found->kind != clip.kind ||
        found->byteCount != clip.byteCount)
        return {};
    return found->assetName;
}

QByteArray ClipboardSync::storedBytes(const QString& storePath, const RichOut& rich)
{
    using Platform::Sqlite::Database;
    using Platform::Sqlite::Statement;
    if (rich.rowId <= 0)
        return {};
    auto* database = storeReader(storePath);
    if (!database)
        return {};
    auto select =
        database->prepare(rich.clip.kind == ClipboardRichKind::richText
                              ? QStringLiteral("SELECT rich_text_data FROM clip_items WHERE id = ?")
                              : QStringLiteral("SELECT image_data FROM clip_items WHERE id = ?"));
    if (!select)
        return {};
    select->bind(1, rich.rowId);
    if (select->step() != Statement::Step::row || select->isNull(0))
        return {};
    return select->blob(0);
}

Platform::Sqlite::Database* ClipboardSync::storeReader(const QString& storePath)
{
    using Platform::Sqlite::Database;
    if (storePath.isEmpty())
        return nullptr;
    if (!storeReader_ || storeReaderPath_ != storePath) {
        storeReader_ = Database::open(storePath, Database::Mode::readOnly);
        storeReaderPath_ = storePath;
        if (!storeReader_)
            return nullptr;
        storeReader_->execute(QStringLiteral("PRAGMA busy_timeout = 5000"));
    }
    return &*storeReader_;
}

QHash<QString, ClipboardCloudSync::AssetReadOutcome>
ClipboardSync::readAssetsForImport(const ClipboardSyncMerge::MergeBase& base,
                                   const QSet<QUuid>& declined, const QString& assets,
                                   WorkerFindings& findings)
{
    // Only the assets an import could take are read, each at most once per change.
    const auto incoming = ClipboardSyncMerge::incoming(peers_, base, declined);
    QHash<QString, ClipboardCloudSync::AssetReadOutcome> outcomes;
    for (const auto& clip : incoming.riches) {
        if (incoming.accepted.contains(clip.id) && !findings.assetReads.contains(clip.assetName)) {
            const auto read = assetReader_.read(clip.assetName, assets);
            outcomes.insert(clip.assetName, read.outcome);
            findings.assetReads.insert(clip.assetName, read);
        }
    }
    return outcomes;
}

std::function<void(bool merge)> ClipboardSync::handBack(WorkerFindings findings, bool folderUsable)
{
    const QString misnamed =
        folderUsable && skipped_.freshMisnamed > 0 && !findings.folder.isEmpty()
            ? SkippedInPeers::misnamedLine(QStringLiteral("clipboard"), findings.folder,
                                           skipped_.freshMisnamed)
            : QString();
    return [this, findings = std::move(findings), states = peers_, misnamed,
            misnamedNow = folderUsable ? skipped_.misnamed : 0,
            skipped = folderUsable ? skipped_.fresh : decltype(skipped_.fresh)()](bool merge) {
        // Said once per version of a file: only a file that changed is read again.
        for (const auto& [path, count] : skipped)
            Platform::log().warning(logCategory,
                                    SkippedInPeers::line(QStringLiteral("clipboard"), path, count));
        if (!misnamed.isEmpty())
            Platform::log().warning(logCategory, misnamed);
        if (model_)
            model_->setMisnamedPeerFiles(misnamedNow);
        for (auto it = findings.assetNames.cbegin(); it != findings.assetNames.cend(); ++it)
            assetNames_.insert(it.key(), it.value());
        writtenAssets_ += findings.written;
        if (!findings.lastPublication.isEmpty()) {
            auto& defaults = Platform::userDefaults();
            if (defaults.string(lastPublicationKey) != findings.lastPublication)
                defaults.setString(lastPublicationKey, findings.lastPublication);
        }
        if (merge)
            importPulled(states, findings.assetReads);
    };
}

void ClipboardSync::importPulled(const QMap<QString, ClipboardSyncedState>& states,
                                 const QHash<QString, ClipboardCloudSync::AssetRead>& assets)
{
    if (!model_)
        return;
    adoptNewestHistoryLimit(states);
    // After the adoption: a history length just taken already counts.
    const auto base = states.isEmpty() ? mergeBase().merge : wholeMergeBase();
    const auto incoming = ClipboardSyncMerge::incoming(states, base, declinedIDs_);
    QList<ClipItemPtr> imported;
    for (const auto& rich : incoming.riches) {
        if (!incoming.accepted.contains(rich.id))
            continue;
        // Read by the worker; an asset it did not read (the history moved meanwhile) is
        // looked for at the next pass.
        if (auto item = richItem(rich, assets.value(rich.assetName)))
            imported.append(item);
    }
    for (const auto& clip : incoming.texts) {
        if (incoming.accepted.contains(clip.id))
            imported.append(textItem(clip));
    }
    if (incoming.accepted.size() < incoming.offered) {
        Platform::log().info(
            logCategory,
            QStringLiteral("left %1 older clip(s) from other devices out: history limit %2")
                .arg(incoming.offered - incoming.accepted.size())
                .arg(base.limit));
    }
    insertImported(imported);
}

void ClipboardSync::adoptNewestHistoryLimit(const QMap<QString, ClipboardSyncedState>& states)
{
    // The newest history length wins; a stamp equal to ours changes nothing.
    const ClipboardSyncedState* newest = nullptr;
    for (const auto& state : states) {
        if (!newest || state.historyLimitUpdatedAt > newest->historyLimitUpdatedAt)
            newest = &state;
    }
    if (newest && newest->historyLimitUpdatedAt > model_->historyLimitUpdatedAt())
        model_->applyRemoteHistoryLimit(newest->historyLimit, newest->historyLimitUpdatedAt);
}

ClipItemPtr ClipboardSync::richItem(const ClipboardCloudRichClip& rich,
                                    const ClipboardCloudSync::AssetRead& read)
{
    auto& log = Platform::log();
    using O = ClipboardCloudSync::AssetReadOutcome;
    if (read.outcome == O::corrupt) {
        if (!corruptLogged_.contains(rich.assetName))
            log.error(logCategory, QStringLiteral("asset %1 failed its content check; not imported")
                                       .arg(rich.assetName));
        corruptLogged_.insert(rich.assetName);
        return nullptr;
    }
    if (read.outcome != O::ready) {
        log.info(logCategory, QStringLiteral("waiting for asset %1 of %2 id=%3")
                                  .arg(rich.assetName, ClipboardRichKinds::rawValue(rich.kind),
                                       idText(rich.id)));
        return nullptr;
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
    log.info(logCategory, QStringLiteral("imported %1 id=%2 bytes=%3")
                              .arg(ClipboardRichKinds::rawValue(rich.kind), idText(rich.id))
                              .arg(read.bytes.size()));
    return item;
}

ClipItemPtr ClipboardSync::textItem(const ClipboardCloudClip& clip)
{
    auto item = ClipItem::makeText(clip.text);
    item->setUuid(clip.id);
    item->setCreatedAt(clip.createdAt);
    Platform::log().info(logCategory,
                         QStringLiteral("imported clip id=%1 createdAt=%2")
                             .arg(idText(clip.id))
                             .arg(double(clip.createdAt.toMSecsSinceEpoch()) / 1000.0, 0, 'f', 6));
    return item;
}

void ClipboardSync::insertImported(const QList<ClipItemPtr>& imported)
{
    if (imported.isEmpty())
        return;
    model_->container().insert(imported);
    model_->prune();
    // What the history's retention took away at once is not offered again in this run.
    for (const auto& item : imported) {
        if (!item->isInserted())
            declinedIDs_.insert(item->uuid());
    }
}
