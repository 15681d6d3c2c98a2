#include "WeatherForecastKit/WeatherCache.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace WeatherForecastKit {
namespace {

template <typename Record> std::optional<QJsonArray> encodedList(const QList<Record>& records)
{
    QJsonArray array;
    for (const Record& record : records) {
        const auto object = record.toJson();
        if (!object)
            return std::nullopt;
        array.append(*object);
    }
    return array;
}

template <typename Record> std::optional<QList<Record>> decodedList(const QJsonValue& value)
{
    if (!value.isArray())
        return std::nullopt;
    QList<Record> records;
    for (const QJsonValue& element : value.toArray()) {
        const auto record = Record::fromJson(element);
        if (!record)
            return std::nullopt;
        records.append(*record);
    }
    return records;
}

bool absent(const QJsonValue& value)
{
    return value.isUndefined() || value.isNull();
}

} // namespace

std::optional<QByteArray> WeatherCache::encoded() const
{
    QJsonObject o;
    if (snapshot) {
        const auto object = snapshot->toJson();
        if (!object)
            return std::nullopt;
        o.insert(QStringLiteral("snapshot"), *object);
    }
    if (dailyForecast) {
        const auto array = encodedList(*dailyForecast);
        if (!array)
            return std::nullopt;
        o.insert(QStringLiteral("dailyForecast"), *array);
    }
    if (hourlyForecast) {
        const auto array = encodedList(*hourlyForecast);
        if (!array)
            return std::nullopt;
        o.insert(QStringLiteral("hourlyForecast"), *array);
    }
    if (unit)
        o.insert(QStringLiteral("unit"), TemperatureUnits::rawValue(*unit));
    if (unitChosen)
        o.insert(QStringLiteral("unitChosen"), true);
    if (manualCityName)
        o.insert(QStringLiteral("manualCityName"), *manualCityName);
    if (forecastTimeZoneIdentifier)
        o.insert(QStringLiteral("forecastTimeZoneIdentifier"), *forecastTimeZoneIdentifier);
    if (manualCity) {
        if (!std::isfinite(manualCity->latitude) || !std::isfinite(manualCity->longitude))
            return std::nullopt;
        o.insert(QStringLiteral("manualCity"), manualCity->toJson());
    }
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

std::optional<TemperatureUnit> WeatherCache::chosenUnit() const
{
    if (!unit || (!unitChosen && *unit == TemperatureUnit::fahrenheit))
        return std::nullopt;
    return unit;
}

std::optional<WeatherCache> WeatherCache::decoded(const QByteArray& bytes)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject o = document.object();
    WeatherCache cache;

    if (const QJsonValue v = o.value(QLatin1String("snapshot")); !absent(v)) {
        cache.snapshot = WeatherSnapshot::fromJson(v);
        if (!cache.snapshot)
            return std::nullopt;
    }
    if (const QJsonValue v = o.value(QLatin1String("dailyForecast")); !absent(v)) {
        cache.dailyForecast = decodedList<DailyForecastDay>(v);
        if (!cache.dailyForecast)
            return std::nullopt;
    }
    if (const QJsonValue v = o.value(QLatin1String("hourlyForecast")); !absent(v)) {
        cache.hourlyForecast = decodedList<HourlyForecastHour>(v);
        if (!cache.hourlyForecast)
            return std::nullopt;
    }
    if (const QJsonValue v = o.value(QLatin1String("unit")); !absent(v)) {
        if (!v.isString())
            return std::nullopt;
        cache.unit = TemperatureUnits::fromRawValue(v.toString());
        if (!cache.unit)
            return std::nullopt;
    }
    if (const QJsonValue v = o.value(QLatin1String("unitChosen")); !absent(v)) {
        if (!v.isBool())
            return std::nullopt;
        cache.unitChosen = v.toBool();
    }
    if (const QJsonValue v = o.value(QLatin1String("manualCityName")); !absent(v)) {
        if (!v.isString())
            return std::nullopt;
        cache.manualCityName = v.toString();
    }
    if (const QJsonValue v = o.value(QLatin1String("forecastTimeZoneIdentifier")); !absent(v)) {
        if (!v.isString())
            return std::nullopt;
        cache.forecastTimeZoneIdentifier = v.toString();
    }
    if (const QJsonValue v = o.value(QLatin1String("manualCity")); !absent(v)) {
        cache.manualCity = CitySearchKit::ResolvedCity::fromJson(v);
        if (!cache.manualCity)
            return std::nullopt;
    }
    return cache;
}

} // namespace WeatherForecastKit
