#pragma once

#include "WeatherForecastKit/WeatherForecast.h"

#include <QDateTime>
#include <QTimeZone>

// A complete, believable forecast without a weather service: the conditions now, ten days and
// forty-eight hours laid out in a zone around a moment. Development runs of the weather
// panel show it in place of fetched weather. Deterministic: the days cycle through ten fixed
// conditions chosen by the day of the year.
namespace WeatherForecastKit::WeatherSamples {

struct Forecast {
    WeatherSnapshot snapshot;
    QList<DailyForecastDay> daily;
    QList<HourlyForecastHour> hourly;
};

Forecast forecast(const QString& locationName, const QTimeZone& zone, const QDateTime& now);

} // namespace WeatherForecastKit::WeatherSamples
