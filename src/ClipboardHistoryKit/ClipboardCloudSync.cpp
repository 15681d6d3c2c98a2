#include "ClipboardHistoryKit/ClipboardCloudSync.h"

#include "FileKit/RegularFile.h"
#include "SyncFolderKit/SyncRecordIds.h"

#include "SyncFolderKit/SyncFileTracker.h"
#include "SyncFolderKit/SyncFiles.h"
#include "SyncFolderKit/SyncPeerReader.h"
#include "SyncFolderKit/SyncStorage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

using SyncRecordIds::uuidFrom;
using SyncRecordIds::uuidText;

std::optional<QDateTime> dateFrom(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    const QDateTime date = ClipDates::dateTime(value.toDouble());
    if (!date.isValid())
        return std::nullopt;
    return date;
}

std::optional<QString> stringFrom(const QJsonValue& value)
{
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

std::optional<ClipboardCloudClip> clipFrom(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject o = value.toObject();
    const auto id = uuidFrom(o.value(QLatin1String("id")));
    const auto text = stringFrom(o.value(QLatin1String("text")));
    const auto created = dateFrom(o.value(QLatin1String("createdAt")));
    if (!id || !text || !created)
        return std::nullopt;
    return ClipboardCloudClip{*id, *text, *created};
}

std::optional<ClipboardCloudRichClip> richClipFrom(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject o = value.toObject();
    const auto id = uuidFrom(o.value(QLatin1String("id")));
    const auto kindText = stringFrom(o.value(QLatin1String("kind")));
    const auto kind = kindText ? ClipboardRichKinds::fromRawValue(*kindText) : std::nullopt;
    const auto text = stringFrom(o.value(QLatin1String("text")));
    const auto created = dateFrom(o.value(QLatin1String("createdAt")));
    const auto assetName = stringFrom(o.value(QLatin1String("assetName")));
    const QJsonValue count = o.value(QLatin1String("byteCount"));
    // A whole number only: "12" as a string, or 1.5, is the wrong type.
    if (!id || !kind || !text || !created || !assetName || !count.isDouble() ||
        count.toDouble() != double(qint64(count.toDouble())))
        return std::nullopt;
    return ClipboardCloudRichClip{*id,      *kind,      *text,
                                  *created, *assetName, static_cast<qint64>(count.toDouble())};
}

// Only names a peer could have made: the digest, a dot and a short extension.
bool isSafeAssetName(const QString& name)
{
    return SyncFiles::isValidName(name) && name != QStringLiteral("..");
}

} // namespace

QByteArray ClipboardSyncedState::encoded() const
{
    QJsonArray clipArray;
    for (const auto& clip : clips) {
        clipArray.append(
            QJsonObject{{QStringLiteral("id"), uuidText(clip.id)},
                        {QStringLiteral("text"), clip.text},
                        {QStringLiteral("createdAt"), ClipDates::seconds(clip.createdAt)}});
    }
    QJsonObject object{
        {QStringLiteral("clips"), clipArray},
        {QStringLiteral("historyLimit"), ClipboardHistoryLimits::count(historyLimit)},
        {QStringLiteral("historyLimitUpdatedAt"), ClipDates::seconds(historyLimitUpdatedAt)},
    };
    if (richClips) {
        QJsonArray richArray;
        for (const auto& rich : *richClips) {
            richArray.append(QJsonObject{
                {QStringLiteral("id"), uuidText(rich.id)},
                {QStringLiteral("kind"), ClipboardRichKinds::rawValue(rich.kind)},
                {QStringLiteral("text"), rich.text},
                {QStringLiteral("createdAt"), ClipDates::seconds(rich.createdAt)},
                {QStringLiteral("assetName"), rich.assetName},
                {QStringLiteral("byteCount"), double(rich.byteCount)},
            });
        }
        object.insert(QStringLiteral("richClips"), richArray);
    }
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<ClipboardSyncedState> ClipboardSyncedState::decode(const QByteArray& bytes,
                                                                 SkippedRecords* skipped)
{
    SkippedRecords left;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject o = document.object();

    ClipboardSyncedState state;
    const QJsonValue clips = o.value(QLatin1String("clips"));
    if (!clips.isArray())
        return std::nullopt;
    for (const QJsonValue& value : clips.toArray()) {
        if (auto clip = clipFrom(value))
            state.clips << *clip;
        else
            left.add(value);
    }
    const QJsonValue limit = o.value(QLatin1String("historyLimit"));
    if (!limit.isDouble() || limit.toDouble() != double(qint64(limit.toDouble())))
        return std::nullopt;
    const auto historyLimit = ClipboardHistoryLimits::fromRawValue(qint64(limit.toDouble()));
    const auto updated = dateFrom(o.value(QLatin1String("historyLimitUpdatedAt")));
    if (!historyLimit || !updated)
        return std::nullopt;
    state.historyLimit = *historyLimit;
    state.historyLimitUpdatedAt = *updated;

    const QJsonValue rich = o.value(QLatin1String("richClips"));
    if (rich.isArray()) {
        QList<ClipboardCloudRichClip> list;
        for (const QJsonValue& value : rich.toArray()) {
            if (auto clip = richClipFrom(value))
                list << *clip;
            else
                left.add(value);
        }
        state.richClips = list;
    } else if (!rich.isUndefined() && !rich.isNull()) {
        return std::nullopt;
    }
    if (skipped)
        *skipped = left;
    return state;
}

namespace ClipboardCloudSync {

std::optional<QString> directory(const SyncStorage& storage, QString* refusal)
{
    return storage.directory(folderName, refusal);
}

std::optional<QString> assetDirectory(const SyncStorage& storage, QString* refusal)
{
    const auto folder = directory(storage, refusal);
    if (!folder)
        return std::nullopt;
    return assetDirectoryIn(*folder, refusal);
}

std::optional<QString> assetDirectoryIn(const QString& folder, QString* refusal)
{
    return SyncStorage::subdirectory(folder, QStringLiteral("Assets"), refusal);
}

void publish(const ClipboardSyncedState& state, const QString& deviceName,
             const SyncStorage& storage)
{
    const auto folder = directory(storage);
    if (!folder)
        return;
    const auto destination = SyncFiles::deviceFile(*folder, deviceName, QStringLiteral("json"));
    if (!destination)
        return;
    SyncFiles::publish(state.encoded(), *destination);
}

bool writeAssetIfNeeded(const QByteArray& bytes, const QString& name, const SyncStorage& storage)
{
    if (!isSafeAssetName(name))
        return false;
    const auto folder = assetDirectory(storage);
    if (!folder)
        return false;
    return writeAssetIfNeeded(bytes, name, *folder);
}

bool hasAsset(const QString& name, const QString& assets)
{
    return isSafeAssetName(name) && SyncFiles::exists(assets + u'/' + name);
}

QHash<QUuid, ClipboardCloudRichClip> publishedRichClips(const QString& deviceName,
                                                        const QString& folder)
{
    QHash<QUuid, ClipboardCloudRichClip> result;
    const auto file = SyncFiles::deviceFile(folder, deviceName, QStringLiteral("json"));
    if (!file)
        return result;
    const auto bytes = SyncFiles::read(*file, SyncFiles::maximumPeerFileSize);
    if (!bytes)
        return result;
    const auto state = ClipboardSyncedState::decode(*bytes);
    if (!state || !state->richClips)
        return result;
    for (const auto& clip : *state->richClips) {
        if (isSafeAssetName(clip.assetName))
            result.insert(clip.id, clip);
    }
    return result;
}

bool writeAssetIfNeeded(const QByteArray& bytes, const QString& name, const QString& assets)
{
    if (!isSafeAssetName(name))
        return false;
    const QString target = assets + u'/' + name;
    if (SyncFiles::exists(target))
        return true;
    return SyncFiles::coordinatedWrite(bytes, target);
}

namespace {

AssetRead readAssetIn(const QString& name, const QString& folder)
{
    const QString target = folder + u'/' + name;
    if (!QFileInfo::exists(target)) {
        if (QFileInfo::exists(SyncFiles::placeholderURL(target)))
            return {AssetReadOutcome::downloading, {}};
        return {AssetReadOutcome::missing, {}};
    }
    const QFileInfo info(target);
    if (!info.isFile() || info.size() > maximumAssetSize)
        return {AssetReadOutcome::corrupt, {}};
    // A peer's file: only a regular one, not through a link, never blocking on a FIFO.
    const FileKit::ReadResult read =
        FileKit::read(target, {maximumAssetSize, FileKit::Links::refuse, false});
    if (read.status == FileKit::ReadStatus::tooLarge || read.status == FileKit::ReadStatus::fifo ||
        read.status == FileKit::ReadStatus::link)
        return {AssetReadOutcome::corrupt, {}};
    if (!read.isLoaded())
        return {AssetReadOutcome::downloading, {}};
    const auto bytes = std::optional<QByteArray>(read.bytes);
    if (ClipboardAsset::name(*bytes, info.suffix()) != name)
        return {AssetReadOutcome::corrupt, {}};
    return {AssetReadOutcome::ready, *bytes};
}

bool isReadableAssetName(const QString& name)
{
    return !name.isEmpty() && name != QStringLiteral(".") && name != QStringLiteral("..") &&
           !name.contains(u'/') && isSafeAssetName(name);
}

} // namespace

AssetRead readAsset(const QString& name, const SyncStorage& storage)
{
    if (!isReadableAssetName(name))
        return {AssetReadOutcome::corrupt, {}};
    const auto folder = assetDirectory(storage);
    if (!folder)
        return {AssetReadOutcome::missing, {}};
    return readAssetIn(name, *folder);
}

AssetRead AssetReader::read(const QString& name, const QString& assets)
{
    if (!isReadableAssetName(name))
        return {AssetReadOutcome::corrupt, {}};
    const QString target = assets + u'/' + name;
    const auto stamp = SyncFileStamp::of(target);
    const auto failed = failed_.constFind(name);
    if (failed != failed_.constEnd()) {
        if (stamp && *stamp == *failed)
            return {AssetReadOutcome::corrupt, {}};
        failed_.remove(name);
    }
    AssetRead result = readAssetIn(name, assets);
    if (result.outcome == AssetReadOutcome::ready)
        ++reads_;
    if (result.outcome == AssetReadOutcome::corrupt && stamp) {
        ++reads_;
        failed_.insert(name, *stamp);
    }
    return result;
}

QMap<QString, ClipboardSyncedState> readOtherDevices(const QString& excluding,
                                                     const SyncStorage& storage)
{
    QMap<QString, ClipboardSyncedState> result;
    const auto folder = directory(storage);
    if (!folder)
        return result;
    const auto files = SyncFiles::readOtherDevices(*folder, excluding, QStringLiteral("json"));
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        if (auto state = ClipboardSyncedState::decode(it.value()))
            result.insert(it.key(), *state);
    }
    return result;
}

SyncPublishOutcome publish(const ClipboardSyncedState& state, const QString& deviceName,
                           const QString& folder, SyncFileTracker& files)
{
    const auto destination = SyncFiles::deviceFile(folder, deviceName, QStringLiteral("json"));
    if (!destination)
        return SyncPublishOutcome::failed;
    return files.publish(state.encoded(), *destination);
}

bool readChangedOtherDevices(const QString& excluding, const QString& folder,
                             SyncFileTracker& files, const QDateTime& now,
                             QMap<QString, ClipboardSyncedState>& peers, QStringList* paths,
                             SkippedInPeers* skipped)
{
    const auto pass = SyncPeerReader::readChanged(
        files, {.folder = folder, .excluding = excluding}, peers, skipped,
        [&now](const QByteArray& bytes, SkippedRecords& left) {
            auto state = ClipboardSyncedState::decode(bytes, &left);
            if (!state)
                return state;
            // A peer's clock far ahead would otherwise outrank every later change made here.
            state->historyLimitUpdatedAt = SyncStamps::bounded(state->historyLimitUpdatedAt, now);
            for (auto& clip : state->clips)
                clip.createdAt = SyncStamps::bounded(clip.createdAt, now);
            if (state->richClips) {
                for (auto& clip : *state->richClips)
                    clip.createdAt = SyncStamps::bounded(clip.createdAt, now);
            }
            return state;
        });
    if (paths)
        *paths = pass.files;
    return pass.changed();
}

} // namespace ClipboardCloudSync
