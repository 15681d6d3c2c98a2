#include "KavoDockKit/KavoShareRecord.h"

#include <QHash>
#include <QJsonDocument>
#include <QMimeDatabase>
#include <QTimeZone>

#include <cmath>

namespace {

constexpr double unixOffset = 978307200.0;

const QString idKey = QStringLiteral("id");
const QString kindKey = QStringLiteral("kind");
const QString nameKey = QStringLiteral("name");
const QString typeIdentifierKey = QStringLiteral("typeIdentifier");
const QString byteCountKey = QStringLiteral("byteCount");
const QString textKey = QStringLiteral("text");
const QString addedAtKey = QStringLiteral("addedAt");
const QString originKey = QStringLiteral("origin");
const QString uploadedKey = QStringLiteral("uploaded");

// An optional string may be missing or null; anything else is a wrong type.
bool readOptionalString(const QJsonObject& object, const QString& key, std::optional<QString>& out)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return true;
    if (!value.isString())
        return false;
    out = value.toString();
    return true;
}

} // namespace

QString KavoShareRecord::iconMimeType() const
{
    static const QHash<QString, QString> shared{
        {QStringLiteral("public.png"), QStringLiteral("image/png")},
        {QStringLiteral("public.jpeg"), QStringLiteral("image/jpeg")},
        {QStringLiteral("com.compuserve.gif"), QStringLiteral("image/gif")},
        {QStringLiteral("public.tiff"), QStringLiteral("image/tiff")},
        {QStringLiteral("public.heic"), QStringLiteral("image/heic")},
        {QStringLiteral("public.utf8-plain-text"), QStringLiteral("text/plain")},
        {QStringLiteral("public.plain-text"), QStringLiteral("text/plain")},
        {QStringLiteral("com.adobe.pdf"), QStringLiteral("application/pdf")},
    };
    const QMimeDatabase mimes;
    if (typeIdentifier) {
        if (const auto it = shared.constFind(*typeIdentifier); it != shared.constEnd())
            return *it;
        if (const QMimeType named = mimes.mimeTypeForName(*typeIdentifier); named.isValid())
            return named.name();
    }
    const QMimeType guessed = mimes.mimeTypeForFile(name, QMimeDatabase::MatchExtension);
    if (guessed.isValid() && !guessed.isDefault())
        return guessed.name();
    return kind == Kind::image ? QStringLiteral("image/png")
                               : QStringLiteral("application/octet-stream");
}

QString KavoShareRecord::kindName(Kind kind)
{
    switch (kind) {
    case Kind::file:
        return QStringLiteral("file");
    case Kind::image:
        return QStringLiteral("image");
    case Kind::text:
        return QStringLiteral("text");
    }
    return QStringLiteral("text");
}

std::optional<KavoShareRecord::Kind> KavoShareRecord::kindNamed(const QString& name)
{
    for (Kind kind : {Kind::file, Kind::image, Kind::text})
        if (kindName(kind) == name)
            return kind;
    return std::nullopt;
}

QString KavoShareRecord::idString(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

double KavoShareRecord::secondsSince2001(const QDateTime& date)
{
    return double(date.toMSecsSinceEpoch()) / 1000.0 - unixOffset;
}

QDateTime KavoShareRecord::fromSecondsSince2001(double seconds)
{
    return QDateTime::fromMSecsSinceEpoch(qint64(std::llround((seconds + unixOffset) * 1000.0)),
                                          QTimeZone::utc());
}

QJsonObject KavoShareRecord::toJson() const
{
    QJsonObject object{{idKey, idString(id)},
                       {kindKey, kindName(kind)},
                       {nameKey, name},
                       {byteCountKey, double(byteCount)},
                       {addedAtKey, secondsSince2001(addedAt)},
                       {originKey, origin},
                       {uploadedKey, uploaded}};
    if (typeIdentifier)
        object.insert(typeIdentifierKey, *typeIdentifier);
    if (text)
        object.insert(textKey, *text);
    return object;
}

QByteArray KavoShareRecord::encoded() const
{
    // In compact JSON a "/" can only stand inside a string, where "\/" means the same.
    QByteArray bytes = QJsonDocument(toJson()).toJson(QJsonDocument::Compact);
    bytes.replace("/", "\\/");
    return bytes;
}

std::optional<KavoShareRecord> KavoShareRecord::fromJson(const QJsonObject& object)
{
    const QJsonValue id = object.value(idKey);
    const QJsonValue kind = object.value(kindKey);
    const QJsonValue name = object.value(nameKey);
    const QJsonValue byteCount = object.value(byteCountKey);
    const QJsonValue addedAt = object.value(addedAtKey);
    const QJsonValue origin = object.value(originKey);
    const QJsonValue uploaded = object.value(uploadedKey);
    if (!id.isString() || !kind.isString() || !name.isString() || !byteCount.isDouble() ||
        !addedAt.isDouble() || !origin.isString() || !uploaded.isBool())
        return std::nullopt;

    KavoShareRecord record;
    record.id = QUuid::fromString(id.toString());
    const auto parsedKind = kindNamed(kind.toString());
    if (record.id.isNull() || !parsedKind)
        return std::nullopt;
    record.kind = *parsedKind;
    // A byte count is a whole number that fits 64 bits; a fraction is a wrong type.
    const double count = byteCount.toDouble();
    if (!std::isfinite(count) || count != std::trunc(count) || std::fabs(count) > 9.0e18)
        return std::nullopt;
    record.byteCount = qint64(count);
    const double seconds = addedAt.toDouble();
    if (!std::isfinite(seconds) || std::fabs(seconds) > 1.0e11)
        return std::nullopt;
    record.addedAt = fromSecondsSince2001(seconds);
    record.name = name.toString();
    record.origin = origin.toString();
    record.uploaded = uploaded.toBool();
    if (!readOptionalString(object, typeIdentifierKey, record.typeIdentifier) ||
        !readOptionalString(object, textKey, record.text))
        return std::nullopt;
    return record;
}

std::optional<KavoShareRecord> KavoShareRecord::decoded(const QByteArray& bytes)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return fromJson(document.object());
}
