#pragma once

#include "WeatherForecastKit/WeatherForecast.h"

#include <QByteArray>
#include <QString>
#include <QTimeZone>
#include <QUrl>

#include <optional>
#include <variant>

// The keyless forecast service's request and answer: the current, hourly and daily values of
// one place for ten days, in unix seconds, in the place's own zone ("timezone=auto"). Hours are
// real instants; a day is its calendar date, kept as the start of that date in the place's
// zone (the service writes days at the answer's one UTC offset, even across a clock change).
// An answer holding more than was asked for is cut to the ten days and their 240 hours. One
// table maps each WMO weather code to a day and a night symbol and a description; the answer's
// "is_day" picks the night form. The weather fetcher asks; this turns the answer into records.
namespace WeatherForecastKit::OpenMeteoForecast {

inline constexpr int forecastDays = 10;
inline constexpr int forecastHours = forecastDays * 24;

struct Condition {
    QString daySymbol;
    QString nightSymbol;
    QString description;
};
// The entry of a WMO code; codes outside the table read as cloudy.
Condition condition(int code);
QString symbolName(int code, bool isDay);

// The endpoint with the query for a place.
QUrl requestUrl(const QUrl& endpoint, double latitude, double longitude);

struct Forecast {
    WeatherSnapshot current; // without `locationName`
    QList<DailyForecastDay> daily;
    QList<HourlyForecastHour> hourly;
    QString timeZoneIdentifier; // the place's zone as the service names it; may be empty
};

// A value that is null or not finite counts as absent: a day or an hour missing a required
// value is left out, an absent chance stays absent; current conditions missing one make the
// whole answer fail. The failure is our own words, fit to follow "Couldn't fetch weather: ".
std::variant<Forecast, QString> parse(const QByteArray& body);

} // namespace WeatherForecastKit::OpenMeteoForecast
