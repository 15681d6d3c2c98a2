#include "WorldClockKit/WorldClockStore.h"

#include "StoreKit/FeatureFile.h"
#include "WorldClockKit/WorldClockInstant.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>

namespace WorldClockKit::WorldClockStore {

namespace {
const QLatin1String zonesKey("zones");
const QLatin1String updatedAtKey("zonesUpdatedAt");
} // namespace

QString url(const QString& dataDirectory)
{
    QDir().mkpath(dataDirectory);
    return QDir(dataDirectory).filePath(QLatin1String(fileName));
}

QByteArray encode(const WorldClockCache& cache)
{
    QJsonObject object;
    if (cache.zones)
        object.insert(zonesKey, WorldClockZone::toJson(*cache.zones));
    if (cache.zonesUpdatedAt)
        object.insert(updatedAtKey, WorldClockInstant::seconds(*cache.zonesUpdatedAt));
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<WorldClockCache> decode(const QByteArray& bytes)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    WorldClockCache cache;
    const QJsonValue zones = object.value(zonesKey);
    if (!zones.isUndefined() && !zones.isNull()) {
        cache.zones = WorldClockZone::listFromJson(zones);
        if (!cache.zones)
            return std::nullopt;
    }
    const QJsonValue updatedAt = object.value(updatedAtKey);
    if (!updatedAt.isUndefined() && !updatedAt.isNull()) {
        if (!updatedAt.isDouble())
            return std::nullopt;
        cache.zonesUpdatedAt = WorldClockInstant::dateTime(updatedAt.toDouble());
        if (!cache.zonesUpdatedAt)
            return std::nullopt;
    }
    return cache;
}

LoadResult load(const QString& path)
{
    auto loaded =
        StoreKit::FeatureFile::load(path, [](const QByteArray& bytes) { return decode(bytes); });
    return {std::move(loaded.value), loaded.status};
}

SaveResult save(const WorldClockCache& cache, const QString& path)
{
    const auto written = StoreKit::FeatureFile::write(
        path, encode(cache), [](const QByteArray& bytes) { return decode(bytes).has_value(); });
    return {written.written, written.movedAsidePath};
}

} // namespace WorldClockKit::WorldClockStore
