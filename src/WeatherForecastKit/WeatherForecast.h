#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QLocale>
#include <QString>
#include <QTimeZone>

#include <optional>

// The weather's value records: the current conditions and the daily and hourly forecast of
// one place, the unit temperatures are shown in and which forecast the views list. The weather
// model fills them from the forecast service, keeps them, and stores them in "Weather.json";
// the list panel, the settings pane, the samples and the menu-bar title read them.
//
// Temperatures are always degrees Celsius, fractions run from 0 to 1, visibility is metres,
// pressure hectopascals, precipitation millimetres. A date is seconds since 1 January 2001
// 00:00:00 UTC (the files' reference), fractions kept.
namespace WeatherForecastKit {

// Seconds since 1 January 2001 UTC, and back.
using ReferenceDate = double;
inline constexpr qint64 referenceUnixSeconds = 978307200;
QDateTime dateTime(ReferenceDate date);
ReferenceDate referenceDate(const QDateTime& dateTime);

struct WeatherSnapshot {
    QString locationName;
    double temperatureCelsius = 0;
    double feelsLikeCelsius = 0;
    double humidityFraction = 0;
    double visibilityMeters = 0;
    double pressureHectopascals = 0;
    QString symbolName;
    QString conditionDescription;
    ReferenceDate asOf = 0;

    // None when a number is not finite (JSON cannot hold it).
    std::optional<QJsonObject> toJson() const;
    // Every key required, with its type; unknown keys ignored.
    static std::optional<WeatherSnapshot> fromJson(const QJsonValue& value);
    friend bool operator==(const WeatherSnapshot&, const WeatherSnapshot&) = default;
};

struct DailyForecastDay {
    ReferenceDate date = 0;
    double highCelsius = 0;
    double lowCelsius = 0;
    QString symbolName;
    std::optional<QString> conditionDescription;
    std::optional<double> precipitationChance;

    ReferenceDate id() const { return date; }

    // The two optional keys are written only when they hold a value.
    std::optional<QJsonObject> toJson() const;
    // The first four keys required; the optional two may be missing or null.
    static std::optional<DailyForecastDay> fromJson(const QJsonValue& value);
    friend bool operator==(const DailyForecastDay&, const DailyForecastDay&) = default;
};

struct HourlyForecastHour {
    ReferenceDate date = 0;
    double temperatureCelsius = 0;
    double feelsLikeCelsius = 0;
    QString symbolName;
    QString conditionDescription;
    double precipitationChance = 0;
    double precipitationAmountMillimeters = 0;

    ReferenceDate id() const { return date; }

    std::optional<QJsonObject> toJson() const;
    static std::optional<HourlyForecastHour> fromJson(const QJsonValue& value);
    friend bool operator==(const HourlyForecastHour&, const HourlyForecastHour&) = default;
};

enum class TemperatureUnit { fahrenheit, celsius };

namespace TemperatureUnits {
// In the order the settings pane lists them.
QList<TemperatureUnit> allCases();
QString rawValue(TemperatureUnit unit);
// Exactly "fahrenheit" or "celsius".
std::optional<TemperatureUnit> fromRawValue(const QString& raw);
// The unit the user's locale measures temperatures in: Fahrenheit where it measures in US
// customary units, Celsius everywhere else (British English and German among them). Read once
// for QLocale(): the default of a user who has not chosen a unit.
TemperatureUnit localeDefault(const QLocale& locale);
TemperatureUnit preferredDefault();
// "°F", "°C".
QString symbol(TemperatureUnit unit);
double convert(TemperatureUnit unit, double celsius);
// The converted value rounded half away from zero, as a plain integer with "°": 21.5 °C is
// "22°" in Celsius and "71°" in Fahrenheit; never "-0°". "--°" for a value that is not
// finite or whose whole number would not fit 64 bits.
QString text(TemperatureUnit unit, double celsius);
} // namespace TemperatureUnits

enum class WeatherForecastDisplayMode { daily, hourly };

namespace WeatherForecastDisplayModes {
QString rawValue(WeatherForecastDisplayMode mode);
std::optional<WeatherForecastDisplayMode> fromRawValue(const QString& raw);
} // namespace WeatherForecastDisplayModes

// Whole numbers of the conditions card: rounded half away from zero, plain integers, "--"
// in place of a number that is not finite or too large: "64%", "10 km", "1014 hPa".
namespace WeatherNumberText {
std::optional<qint64> wholeNumber(double value);
QString percent(double fraction);
QString kilometres(double metres);
QString hectopascals(double hectopascals);
} // namespace WeatherNumberText

} // namespace WeatherForecastKit
