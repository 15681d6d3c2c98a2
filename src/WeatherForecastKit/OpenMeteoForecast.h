#pragma once

#include "WeatherForecastKit/WeatherForecast.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <optional>
#include <variant>

// The keyless forecast service's request and answer: the current, hourly and daily values of
// one place for ten days, in unix seconds, in the place's own zone ("timezone=auto"). One
// table maps each WMO weather code to a day and a night symbol and a description; the answer's
// "is_day" picks the night form. The weather fetcher asks; this turns the answer into records.
namespace WeatherForecastKit::OpenMeteoForecast {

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
