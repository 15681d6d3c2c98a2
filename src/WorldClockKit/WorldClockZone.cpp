#include "WorldClockKit/WorldClockZone.h"

#include <charconv>
#include <cmath>

namespace WorldClockKit {

namespace {

QString fixed2(double value)
{
    // std::to_chars rounds the exact binary value as printf does, and never reads the C
    // locale, which Qt applications set from the environment.
    char buffer[400];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
    if (result.ec != std::errc())
        return QStringLiteral("nan");
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

// Missing or null: absent; a number: present; anything else: the record fails.
bool optionalNumber(const QJsonObject& object, const char* key, std::optional<double>& out)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isUndefined() || value.isNull())
        return true;
    if (!value.isDouble())
        return false;
    out = value.toDouble();
    return true;
}

} // namespace

QString coordinateText(double latitude, double longitude)
{
    return fixed2(latitude) + QLatin1Char(',') + fixed2(longitude);
}

QString WorldClockZone::id() const
{
    if (!latitude || !longitude)
        return timeZoneIdentifier;
    return timeZoneIdentifier + QLatin1Char('|') + coordinateText(*latitude, *longitude);
}

QJsonObject WorldClockZone::toJson() const
{
    QJsonObject object{{QStringLiteral("timeZoneIdentifier"), timeZoneIdentifier},
                       {QStringLiteral("label"), label}};
    if (latitude)
        object.insert(QStringLiteral("latitude"), *latitude);
    if (longitude)
        object.insert(QStringLiteral("longitude"), *longitude);
    if (detail)
        object.insert(QStringLiteral("detail"), *detail);
    return object;
}

std::optional<WorldClockZone> WorldClockZone::fromJson(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    const QJsonValue identifier = object.value(QLatin1String("timeZoneIdentifier"));
    const QJsonValue label = object.value(QLatin1String("label"));
    if (!identifier.isString() || !label.isString())
        return std::nullopt;
    WorldClockZone zone(identifier.toString(), label.toString());
    if (!optionalNumber(object, "latitude", zone.latitude) ||
        !optionalNumber(object, "longitude", zone.longitude))
        return std::nullopt;
    const QJsonValue detail = object.value(QLatin1String("detail"));
    if (!detail.isUndefined() && !detail.isNull()) {
        if (!detail.isString())
            return std::nullopt;
        zone.detail = detail.toString();
    }
    return zone;
}

QJsonArray WorldClockZone::toJson(const QList<WorldClockZone>& zones)
{
    QJsonArray array;
    for (const WorldClockZone& zone : zones)
        array.append(zone.toJson());
    return array;
}

std::optional<QList<WorldClockZone>> WorldClockZone::listFromJson(const QJsonValue& value)
{
    if (!value.isArray())
        return std::nullopt;
    QList<WorldClockZone> zones;
    for (const QJsonValue& element : value.toArray()) {
        auto zone = fromJson(element);
        if (!zone)
            return std::nullopt;
        zones.append(std::move(*zone));
    }
    return zones;
}

} // namespace WorldClockKit
