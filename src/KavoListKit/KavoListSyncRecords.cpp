#include "KavoListKit/KavoListSyncRecords.h"

#include "SyncFolderKit/SyncRecordIds.h"

#include "StoreKit/FeatureFile.h"
#include "SyncFolderKit/SyncFileTracker.h"
#include "SyncFolderKit/SyncFiles.h"
#include "SyncFolderKit/SyncPeerReader.h"
#include "SyncFolderKit/SyncStorage.h"

#include "KavoListKit/KavoListSyncMerge.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <limits>

namespace {

using SyncRecordIds::uuidFrom;
using SyncRecordIds::uuidText;

QString base64(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toBase64());
}

std::optional<QByteArray> bytesFrom(const QJsonValue& value, bool* bad)
{
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    if (!value.isString()) {
        *bad = true;
        return std::nullopt;
    }
    const auto result = QByteArray::fromBase64Encoding(value.toString().toLatin1(),
                                                       QByteArray::AbortOnBase64DecodingErrors);
    if (!result) {
        *bad = true;
        return std::nullopt;
    }
    return result.decoded;
}

std::optional<QString> stringFrom(const QJsonValue& value, bool* bad)
{
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    if (!value.isString()) {
        *bad = true;
        return std::nullopt;
    }
    return value.toString();
}

std::optional<QDateTime> dateFrom(const QJsonValue& value, bool* bad)
{
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    if (!value.isDouble()) {
        *bad = true;
        return std::nullopt;
    }
    return KavoListDates::dateTime(value.toDouble());
}

QJsonObject encodeRecord(const KavoListSyncedRecord& record)
{
    QJsonObject object;
    object.insert(QStringLiteral("id"), uuidText(record.id));
    object.insert(QStringLiteral("kind"), record.kind == KavoListSyncedKind::image
                                              ? QStringLiteral("image")
                                              : QStringLiteral("text"));
    object.insert(QStringLiteral("shortcut"), record.shortcut);
    object.insert(QStringLiteral("phrase"), record.phrase);
    if (record.imageData)
        object.insert(QStringLiteral("imageData"), base64(*record.imageData));
    if (record.imageType)
        object.insert(QStringLiteral("imageType"), *record.imageType);
    object.insert(QStringLiteral("updatedAt"), KavoListDates::seconds(record.updatedAt));
    if (record.deletedAt)
        object.insert(QStringLiteral("deletedAt"), KavoListDates::seconds(*record.deletedAt));
    if (record.name)
        object.insert(QStringLiteral("name"), *record.name);
    if (record.richTextData)
        object.insert(QStringLiteral("richTextData"), base64(*record.richTextData));
    return object;
}

std::optional<KavoListSyncedRecord> decodeRecord(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    KavoListSyncedRecord record;
    const auto id = uuidFrom(object.value(QStringLiteral("id")));
    const QJsonValue kind = object.value(QStringLiteral("kind"));
    const QJsonValue shortcut = object.value(QStringLiteral("shortcut"));
    const QJsonValue phrase = object.value(QStringLiteral("phrase"));
    const QJsonValue updatedAt = object.value(QStringLiteral("updatedAt"));
    if (!id || !kind.isString() || !shortcut.isString() || !phrase.isString() ||
        !updatedAt.isDouble())
        return std::nullopt;
    if (kind.toString() == QLatin1String("text"))
        record.kind = KavoListSyncedKind::text;
    else if (kind.toString() == QLatin1String("image"))
        record.kind = KavoListSyncedKind::image;
    else
        return std::nullopt;
    record.id = *id;
    record.shortcut = shortcut.toString();
    record.phrase = phrase.toString();
    record.updatedAt = KavoListDates::dateTime(updatedAt.toDouble());
    bool bad = false;
    record.imageData = bytesFrom(object.value(QStringLiteral("imageData")), &bad);
    record.imageType = stringFrom(object.value(QStringLiteral("imageType")), &bad);
    record.deletedAt = dateFrom(object.value(QStringLiteral("deletedAt")), &bad);
    record.name = stringFrom(object.value(QStringLiteral("name")), &bad);
    record.richTextData = bytesFrom(object.value(QStringLiteral("richTextData")), &bad);
    if (bad)
        return std::nullopt;
    return record;
}

} // namespace

KavoListSyncedRecord KavoListSyncedRecord::deletion(const QUuid& id, const QDateTime& at)
{
    KavoListSyncedRecord record;
    record.id = id;
    record.updatedAt = at;
    record.deletedAt = at;
    return record;
}

QByteArray KavoListSyncFile::encode(const QList<KavoListSyncedRecord>& records)
{
    QJsonArray array;
    for (const auto& record : records)
        array.append(encodeRecord(record));
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

std::optional<QList<KavoListSyncedRecord>> KavoListSyncFile::decode(const QByteArray& bytes,
                                                                    SkippedRecords* skipped)
{
    SkippedRecords left;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    QList<KavoListSyncedRecord> records;
    for (const QJsonValue& value : document.array()) {
        if (auto record = decodeRecord(value))
            records << *record;
        else
            left.add(value);
    }
    if (skipped)
        *skipped = left;
    return records;
}

bool KavoListSyncPolicy::fits(qint64 bytes, qint64 capMB)
{
    if (capMB > std::numeric_limits<qint64>::max() / 1'000'000)
        return true;
    return bytes <= capMB * 1'000'000;
}

bool KavoListSyncPolicy::isStaleTombstone(const QDateTime& deletedAt, const QDateTime& now)
{
    return deletedAt.msecsTo(now) > tombstoneRetentionSeconds * 1000;
}

KavoListTombstoneStore::KavoListTombstoneStore(const QString& directory)
    : url_(QDir(directory).filePath(fileName))
{}

namespace {

std::optional<KavoListTombstones> decodeTombstones(const QByteArray& bytes)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    KavoListTombstones marks;
    const QJsonObject object = document.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        const auto id = uuidFrom(QJsonValue(it.key()));
        if (!id || !it.value().isDouble())
            return std::nullopt;
        marks.insert(*id, KavoListDates::dateTime(it.value().toDouble()));
    }
    return marks;
}

} // namespace

KavoListTombstones KavoListTombstoneStore::load() const
{
    const auto read = StoreKit::FeatureFile::read(url_);
    if (read.status != StoreKit::FeatureFile::ReadStatus::loaded)
        return {};
    return decodeTombstones(read.bytes).value_or(KavoListTombstones());
}

void KavoListTombstoneStore::save(const KavoListTombstones& marks) const
{
    QJsonObject object;
    for (auto it = marks.begin(); it != marks.end(); ++it)
        object.insert(uuidText(it.key()), KavoListDates::seconds(it.value()));
    StoreKit::FeatureFile::write(
        url_, QJsonDocument(object).toJson(QJsonDocument::Compact),
        [](const QByteArray& bytes) { return decodeTombstones(bytes).has_value(); });
}

std::optional<QString> KavoListCloudSync::directory(const SyncStorage& storage, QString* refusal)
{
    return storage.directory(folderName, refusal);
}

SyncPublishOutcome KavoListCloudSync::publish(const QList<KavoListSyncedRecord>& records,
                                              const QString& deviceName, const QString& folder,
                                              SyncFileTracker& files)
{
    const auto file = SyncFiles::deviceFile(folder, deviceName, QStringLiteral("json"));
    if (!file)
        return SyncPublishOutcome::failed;
    return files.publish(KavoListSyncFile::encode(records), *file);
}

bool KavoListCloudSync::readChangedOtherDevices(const QString& excluding, const QString& folder,
                                                SyncFileTracker& files, const QDateTime& now,
                                                QMap<QString, QList<KavoListSyncedRecord>>& peers,
                                                QStringList* paths, SkippedInPeers* skipped)
{
    const auto pass = SyncPeerReader::readChanged(
        files, {.folder = folder, .excluding = excluding, .maximumFileSize = maximumPeerFileSize},
        peers, skipped, [&now](const QByteArray& bytes, SkippedRecords& left) {
            // A file that does not decode leaves its device with no records, not with the last.
            return std::optional(KavoListSyncMerge::bounded(
                KavoListSyncFile::decode(bytes, &left).value_or(QList<KavoListSyncedRecord>()),
                now));
        });
    if (paths)
        *paths = pass.files;
    return pass.changed();
}

void KavoListCloudSync::publish(const QList<KavoListSyncedRecord>& records,
                                const QString& deviceName, const SyncStorage& storage)
{
    const auto folder = directory(storage);
    if (!folder)
        return;
    const auto file = SyncFiles::deviceFile(*folder, deviceName, QStringLiteral("json"));
    if (!file)
        return;
    SyncFiles::publish(KavoListSyncFile::encode(records), *file);
}

QMap<QString, QList<KavoListSyncedRecord>>
KavoListCloudSync::readOtherDevices(const QString& excluding, const SyncStorage& storage)
{
    QMap<QString, QList<KavoListSyncedRecord>> result;
    const auto folder = directory(storage);
    if (!folder)
        return result;
    const auto files = SyncFiles::readOtherDevices(*folder, excluding, QStringLiteral("json"),
                                                   maximumPeerFileSize);
    for (auto it = files.begin(); it != files.end(); ++it)
        result.insert(it.key(),
                      KavoListSyncFile::decode(it.value()).value_or(QList<KavoListSyncedRecord>()));
    return result;
}
