#pragma once

#include "CitySearchKit/CitySuggestion.h"
#include "WeatherForecastKit/WeatherForecast.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// The contents of "Weather.json": the last successful result and the user's choices, every
// field optional. The weather model is its only reader and writer; the store around it
// decides where the file lies and what happens to one that does not read.
namespace WeatherForecastKit {

struct WeatherCache {
    std::optional<WeatherSnapshot> snapshot;
    std::optional<QList<DailyForecastDay>> dailyForecast;
    std::optional<QList<HourlyForecastHour>> hourlyForecast;
    std::optional<TemperatureUnit> unit;
    // The unit was the user's choice ("unitChosen": true). Earlier versions wrote "unit" at
    // every refresh, their default Fahrenheit included, and never this mark.
    bool unitChosen = false;
    std::optional<QString> manualCityName;
    std::optional<QString> forecastTimeZoneIdentifier;
    std::optional<CitySearchKit::ResolvedCity> manualCity;

    // Compact UTF-8 JSON, absent fields left out; none when a number is not finite.
    std::optional<QByteArray> encoded() const;
    // None when the bytes are not one JSON object, or a present (non-null) key holds a value
    // of the wrong shape: a unit other than the two raw values, a record failing its rules.
    static std::optional<WeatherCache> decoded(const QByteArray& bytes);

    // The unit the user chose: one marked so, or Celsius from an earlier version, which only a
    // choice put there. An unmarked Fahrenheit is that version's default, not a choice, and
    // leaves the unit to the locale.
    std::optional<TemperatureUnit> chosenUnit() const;

    friend bool operator==(const WeatherCache&, const WeatherCache&) = default;
};

} // namespace WeatherForecastKit
