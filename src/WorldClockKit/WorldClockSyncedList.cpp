#include "WorldClockKit/WorldClockSyncedList.h"

#include "WorldClockKit/WorldClockInstant.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTimeZone>

namespace WorldClockKit {

QByteArray WorldClockSyncedList::encode() const
{
    QJsonObject object;
    object.insert(QLatin1String("zones"), WorldClockZone::toJson(zones));
    object.insert(QLatin1String("updatedAt"), WorldClockInstant::seconds(updatedAt));
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

DecodedSyncedList WorldClockSyncedList::decode(const QByteArray& bytes)
{
    const auto refused = [](const char* why) {
        return DecodedSyncedList{std::nullopt, QString::fromLatin1(why), {}};
    };
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return refused("not a JSON object");
    const QJsonObject object = document.object();

    const QJsonValue zonesValue = object.value(QLatin1String("zones"));
    if (!zonesValue.isArray())
        return refused("\"zones\" is missing or not a list");
    const QJsonArray array = zonesValue.toArray();
    if (array.size() > maximumZones)
        return refused("more than 200 zones");

    const QJsonValue updatedValue = object.value(QLatin1String("updatedAt"));
    if (!updatedValue.isDouble())
        return refused("\"updatedAt\" is missing or not a number");
    const double seconds = updatedValue.toDouble();
    const auto updatedAt = WorldClockInstant::dateTime(seconds);
    if (!updatedAt || seconds < WorldClockInstant::distantPastSeconds ||
        *updatedAt > WorldClockInstant::latestAccepted())
        return refused("\"updatedAt\" is out of range");

    DecodedSyncedList decoded;
    WorldClockSyncedList list;
    list.updatedAt = *updatedAt;
    for (const QJsonValue& element : array) {
        auto zone = WorldClockZone::fromJson(element);
        if (!zone) {
            ++decoded.skippedZones;
            continue;
        }
        if (!QTimeZone(zone->timeZoneIdentifier.toUtf8()).isValid()) {
            decoded.unknownZoneIds.append(zone->timeZoneIdentifier);
            continue;
        }
        list.zones.append(std::move(*zone));
    }
    decoded.list = std::move(list);
    return decoded;
}

QList<WorldClockZone> adoptedZones(const DecodedSyncedList& newest,
                                   const QList<WorldClockZone>& local)
{
    if (!newest.list)
        return local;
    QList<WorldClockZone> zones = newest.list->zones;
    if (!newest.isPartial())
        return zones;
    QSet<QString> ids;
    for (const WorldClockZone& zone : zones)
        ids.insert(zone.id());
    for (const WorldClockZone& zone : local) {
        if (!ids.contains(zone.id()) && zones.size() < WorldClockSyncedList::maximumZones) {
            ids.insert(zone.id());
            zones.append(zone);
        }
    }
    return zones;
}

} // namespace WorldClockKit
