#include "WeatherForecastKit/WeatherSamples.h"

#include <array>
#include <cmath>
#include <numbers>

namespace WeatherForecastKit::WeatherSamples {
namespace {

struct CycleDay {
    const char* symbol;
    const char* description;
    double high;
    double low;
    double chance;
};

constexpr std::array<CycleDay, 10> cycle{{
    {"sun.max", "Sunny", 17, 8, 0.05},
    {"cloud.sun", "Partly Cloudy", 16, 9, 0.1},
    {"cloud.drizzle", "Drizzle", 14, 9, 0.55},
    {"cloud.rain", "Rain", 12, 7, 0.85},
    {"cloud.bolt.rain", "Thunderstorms", 13, 8, 0.7},
    {"cloud", "Cloudy", 13, 6, 0.2},
    {"cloud.fog", "Foggy", 11, 5, 0.15},
    {"sun.max", "Sunny", 15, 6, 0},
    {"wind", "Windy", 14, 7, 0.1},
    {"cloud.sun", "Mostly Sunny", 16, 8, 0.05},
}};

QString nightSymbol(const QString& symbol)
{
    if (symbol == QLatin1String("sun.max"))
        return QStringLiteral("moon.stars");
    if (symbol == QLatin1String("cloud.sun"))
        return QStringLiteral("cloud.moon");
    return symbol;
}

} // namespace

Forecast forecast(const QString& locationName, const QTimeZone& zone, const QDateTime& now)
{
    const QDateTime local = now.toTimeZone(zone);
    const QDate todayDate = local.date();
    const int offset = todayDate.isValid() ? todayDate.dayOfYear() % 10 : 0;

    Forecast result;
    for (int i = 0; i < 10; ++i) {
        const CycleDay& entry = cycle[static_cast<std::size_t>((offset + i) % 10)];
        result.daily.append(DailyForecastDay{referenceDate(todayDate.addDays(i).startOfDay(zone)),
                                             entry.high, entry.low, QString::fromUtf8(entry.symbol),
                                             QString::fromUtf8(entry.description), entry.chance});
    }

    const QDateTime hourStart(todayDate, QTime(local.time().hour(), 0), zone);
    for (int j = 0; j < 48; ++j) {
        const QDateTime at = hourStart.addSecs(qint64(j) * 3600).toTimeZone(zone);
        const qint64 days = todayDate.daysTo(at.date());
        const auto& day = result.daily[static_cast<int>(std::clamp<qint64>(days, 0, 9))];
        const int hour = at.time().hour();
        const double c = std::cos(2 * std::numbers::pi * (hour - 15) / 24.0);
        const double temperature =
            std::trunc(day.lowCelsius + (day.highCelsius - day.lowCelsius) * (c + 1) / 2);
        const bool isDaytime = hour >= 6 && hour <= 18;
        const bool wet = day.symbolName.contains(QLatin1String("rain")) ||
                         day.symbolName.contains(QLatin1String("drizzle")) ||
                         day.symbolName.contains(QLatin1String("bolt"));
        result.hourly.append(
            HourlyForecastHour{referenceDate(at), temperature, temperature - 1,
                               isDaytime ? day.symbolName : nightSymbol(day.symbolName),
                               day.conditionDescription.value_or(QString()),
                               day.precipitationChance.value_or(0), wet ? 0.8 : 0.0});
    }

    const HourlyForecastHour& first = result.hourly.first();
    result.snapshot = WeatherSnapshot{locationName + QStringLiteral(" · sample forecast"),
                                      first.temperatureCelsius,
                                      first.feelsLikeCelsius,
                                      0.68,
                                      16000,
                                      1016,
                                      first.symbolName,
                                      first.conditionDescription,
                                      referenceDate(now)};
    return result;
}

} // namespace WeatherForecastKit::WeatherSamples
