#include "MyFilesSyncKit/MyFilesSyncedRecord.h"

#include "SyncFolderKit/SyncFileTracker.h"

#include <cmath>

#include <QJsonArray>
#include <QJsonDocument>
#include <QTimeZone>

namespace {

QJsonObject providerJson(const CloudProvider& provider)
{
    switch (provider.kind()) {
    case CloudProvider::Kind::iCloudDrive:
        return {{QStringLiteral("kind"), QStringLiteral("iCloudDrive")}};
    case CloudProvider::Kind::iCloudAppFolder:
        return {{QStringLiteral("kind"), QStringLiteral("iCloudAppFolder")},
                {QStringLiteral("name"), provider.name()}};
    case CloudProvider::Kind::fileProvider:
        return {{QStringLiteral("kind"), QStringLiteral("fileProvider")},
                {QStringLiteral("name"), provider.name()}};
    }
    return {};
}

std::optional<CloudProvider> providerFrom(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    const QJsonValue kind = object.value(QStringLiteral("kind"));
    const QJsonValue name = object.value(QStringLiteral("name"));
    if (!kind.isString() || !(name.isUndefined() || name.isString()))
        return std::nullopt;
    const QString kindText = kind.toString();
    if (kindText == QLatin1String("iCloudDrive"))
        return CloudProvider::iCloudDrive();
    if (kindText == QLatin1String("iCloudAppFolder"))
        return CloudProvider::iCloudAppFolder(name.toString());
    return CloudProvider::fileProvider(name.toString());
}

std::optional<CloudReference> referenceFrom(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    const auto provider = providerFrom(object.value(QStringLiteral("provider")));
    const QJsonValue path = object.value(QStringLiteral("path"));
    if (!provider || !path.isArray())
        return std::nullopt;
    CloudReference reference{*provider, {}};
    for (const QJsonValue& component : path.toArray()) {
        if (!component.isString())
            return std::nullopt;
        reference.path.append(component.toString());
    }
    return reference;
}

} // namespace

bool MyFilesSyncedRecord::operator==(const MyFilesSyncedRecord& other) const
{
    return id == other.id && kind == other.kind &&
           CloudLocation::canonicallyEqual(displayName, other.displayName) &&
           reference == other.reference && sortOrder == other.sortOrder &&
           browseByKind == other.browseByKind && updatedAt == other.updatedAt &&
           deletedAt == other.deletedAt;
}

QString MyFilesSyncedRecord::idText(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

std::optional<QUuid> MyFilesSyncedRecord::idFrom(const QString& text)
{
    if (text.size() != 36)
        return std::nullopt;
    const QUuid id = QUuid::fromString(text);
    if (id.isNull() && text != QLatin1String("00000000-0000-0000-0000-000000000000"))
        return std::nullopt;
    if (idText(id).compare(text, Qt::CaseInsensitive) != 0)
        return std::nullopt;
    return id;
}

QJsonObject MyFilesSyncedRecord::toJson() const
{
    QJsonArray path;
    for (const QString& component : reference.path)
        path.append(component);
    QJsonObject object{
        {QStringLiteral("id"), idText(id)},
        {QStringLiteral("kind"),
         kind == Kind::folder ? QStringLiteral("folder") : QStringLiteral("document")},
        {QStringLiteral("displayName"), displayName},
        {QStringLiteral("reference"),
         QJsonObject{{QStringLiteral("provider"), providerJson(reference.provider)},
                     {QStringLiteral("path"), path}}},
        {QStringLiteral("sortOrder"), sortOrder},
        {QStringLiteral("updatedAt"), updatedAt},
    };
    if (browseByKind)
        object.insert(QStringLiteral("browseByKind"), *browseByKind);
    if (deletedAt)
        object.insert(QStringLiteral("deletedAt"), *deletedAt);
    return object;
}

std::optional<MyFilesSyncedRecord> MyFilesSyncedRecord::fromJson(const QJsonObject& object)
{
    const QJsonValue id = object.value(QStringLiteral("id"));
    const QJsonValue kind = object.value(QStringLiteral("kind"));
    const QJsonValue displayName = object.value(QStringLiteral("displayName"));
    const QJsonValue sortOrder = object.value(QStringLiteral("sortOrder"));
    const QJsonValue updatedAt = object.value(QStringLiteral("updatedAt"));
    const QJsonValue browseByKind = object.value(QStringLiteral("browseByKind"));
    const QJsonValue deletedAt = object.value(QStringLiteral("deletedAt"));
    if (!id.isString() || !kind.isString() || !displayName.isString() || !sortOrder.isDouble() ||
        !updatedAt.isDouble())
        return std::nullopt;
    // An explicit null reads as absent, as the optional keys of the format allow.
    if (!(browseByKind.isUndefined() || browseByKind.isNull() || browseByKind.isBool()) ||
        !(deletedAt.isUndefined() || deletedAt.isNull() || deletedAt.isDouble()))
        return std::nullopt;
    MyFilesSyncedRecord record;
    const auto uuid = idFrom(id.toString());
    const auto reference = referenceFrom(object.value(QStringLiteral("reference")));
    if (!uuid || !reference)
        return std::nullopt;
    if (kind.toString() == QLatin1String("document"))
        record.kind = Kind::document;
    else if (kind.toString() == QLatin1String("folder"))
        record.kind = Kind::folder;
    else
        return std::nullopt;
    record.id = *uuid;
    record.displayName = displayName.toString();
    record.reference = *reference;
    record.sortOrder = sortOrder.toDouble();
    record.updatedAt = updatedAt.toDouble();
    if (browseByKind.isBool())
        record.browseByKind = browseByKind.toBool();
    if (deletedAt.isDouble())
        record.deletedAt = deletedAt.toDouble();
    return record;
}

QByteArray MyFilesSyncedRecord::encode(const QList<MyFilesSyncedRecord>& records)
{
    QJsonArray array;
    for (const MyFilesSyncedRecord& record : records)
        array.append(record.toJson());
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

std::optional<QList<MyFilesSyncedRecord>> MyFilesSyncedRecord::decode(const QByteArray& bytes,
                                                                      SkippedRecords* skipped)
{
    SkippedRecords left;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    QList<MyFilesSyncedRecord> records;
    for (const QJsonValue& value : document.array()) {
        const auto record =
            value.isObject() ? fromJson(value.toObject()) : std::optional<MyFilesSyncedRecord>();
        if (record)
            records.append(*record);
        else
            left.add(value);
    }
    if (skipped)
        *skipped = left;
    return records;
}

double MyFilesSyncedRecord::boundedStamp(double seconds, const QDateTime& now)
{
    if (!std::isfinite(seconds))
        return unbelievedStamp;
    // Beyond the dates QDateTime holds only the future needs a look; the past stands.
    constexpr double representable = 1e14;
    if (std::fabs(seconds) > representable)
        return seconds > 0 ? unbelievedStamp : seconds;
    const QDateTime stamp = QDateTime::fromMSecsSinceEpoch(
        qint64(std::llround((seconds + unixOffset) * 1000.0)), QTimeZone::utc());
    return SyncStamps::bounded(stamp, now) == stamp ? seconds : unbelievedStamp;
}

MyFilesSyncedRecord MyFilesSyncedRecord::bounded(const QDateTime& now) const
{
    MyFilesSyncedRecord record = *this;
    record.updatedAt = boundedStamp(updatedAt, now);
    if (deletedAt)
        record.deletedAt = boundedStamp(*deletedAt, now);
    return record;
}
