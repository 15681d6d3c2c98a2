#include "WeatherForecastKit/WeatherForecast.h"

#include <QTimeZone>

#include <cmath>
#include <limits>

namespace WeatherForecastKit {
namespace {

// Reading helpers: each gives none for a missing key or a value of the wrong type.
std::optional<double> number(const QJsonObject& object, const char* key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isDouble())
        return std::nullopt;
    return value.toDouble();
}

std::optional<QString> text(const QJsonObject& object, const char* key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

// An optional key: missing or null is absent (true), a value of the wrong type fails (false).
template <typename T, typename Read>
bool optionalField(const QJsonObject& object, const char* key, std::optional<T>& out, Read read)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isUndefined() || value.isNull()) {
        out.reset();
        return true;
    }
    const auto read_ = read(object, key);
    if (!read_)
        return false;
    out = *read_;
    return true;
}

bool allFinite(std::initializer_list<double> values)
{
    for (double v : values)
        if (!std::isfinite(v))
            return false;
    return true;
}

} // namespace

QDateTime dateTime(ReferenceDate date)
{
    if (!std::isfinite(date))
        return {};
    const double ms = std::round(date * 1000.0);
    // Qt's range is far wider than any forecast; beyond ±1e14 s there is no valid date.
    if (std::abs(ms) > 1e17)
        return {};
    return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(ms) + referenceUnixSeconds * 1000,
                                          Qt::UTC);
}

ReferenceDate referenceDate(const QDateTime& dateTime)
{
    return static_cast<double>(dateTime.toMSecsSinceEpoch() - referenceUnixSeconds * 1000) / 1000.0;
}

std::optional<QJsonObject> WeatherSnapshot::toJson() const
{
    if (!allFinite({temperatureCelsius, feelsLikeCelsius, humidityFraction, visibilityMeters,
                    pressureHectopascals, asOf}))
        return std::nullopt;
    return QJsonObject{
        {QStringLiteral("locationName"), locationName},
        {QStringLiteral("temperatureCelsius"), temperatureCelsius},
        {QStringLiteral("feelsLikeCelsius"), feelsLikeCelsius},
        {QStringLiteral("humidityFraction"), humidityFraction},
        {QStringLiteral("visibilityMeters"), visibilityMeters},
        {QStringLiteral("pressureHectopascals"), pressureHectopascals},
        {QStringLiteral("symbolName"), symbolName},
        {QStringLiteral("conditionDescription"), conditionDescription},
        {QStringLiteral("asOf"), asOf},
    };
}

std::optional<WeatherSnapshot> WeatherSnapshot::fromJson(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject o = value.toObject();
    const auto name = text(o, "locationName");
    const auto temperature = number(o, "temperatureCelsius");
    const auto feelsLike = number(o, "feelsLikeCelsius");
    const auto humidity = number(o, "humidityFraction");
    const auto visibility = number(o, "visibilityMeters");
    const auto pressure = number(o, "pressureHectopascals");
    const auto symbol = text(o, "symbolName");
    const auto description = text(o, "conditionDescription");
    const auto asOf = number(o, "asOf");
    if (!name || !temperature || !feelsLike || !humidity || !visibility || !pressure || !symbol ||
        !description || !asOf)
        return std::nullopt;
    return WeatherSnapshot{*name,     *temperature, *feelsLike,   *humidity, *visibility,
                           *pressure, *symbol,      *description, *asOf};
}

std::optional<QJsonObject> DailyForecastDay::toJson() const
{
    if (!allFinite({date, highCelsius, lowCelsius}) ||
        (precipitationChance && !std::isfinite(*precipitationChance)))
        return std::nullopt;
    QJsonObject o{
        {QStringLiteral("date"), date},
        {QStringLiteral("highCelsius"), highCelsius},
        {QStringLiteral("lowCelsius"), lowCelsius},
        {QStringLiteral("symbolName"), symbolName},
    };
    if (conditionDescription)
        o.insert(QStringLiteral("conditionDescription"), *conditionDescription);
    if (precipitationChance)
        o.insert(QStringLiteral("precipitationChance"), *precipitationChance);
    return o;
}

std::optional<DailyForecastDay> DailyForecastDay::fromJson(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject o = value.toObject();
    const auto date = number(o, "date");
    const auto high = number(o, "highCelsius");
    const auto low = number(o, "lowCelsius");
    const auto symbol = text(o, "symbolName");
    if (!date || !high || !low || !symbol)
        return std::nullopt;
    DailyForecastDay day{*date, *high, *low, *symbol, std::nullopt, std::nullopt};
    if (!optionalField(o, "conditionDescription", day.conditionDescription, text) ||
        !optionalField(o, "precipitationChance", day.precipitationChance, number))
        return std::nullopt;
    return day;
}

std::optional<QJsonObject> HourlyForecastHour::toJson() const
{
    if (!allFinite({date, temperatureCelsius, feelsLikeCelsius, precipitationChance,
                    precipitationAmountMillimeters}))
        return std::nullopt;
    return QJsonObject{
        {QStringLiteral("date"), date},
        {QStringLiteral("temperatureCelsius"), temperatureCelsius},
        {QStringLiteral("feelsLikeCelsius"), feelsLikeCelsius},
        {QStringLiteral("symbolName"), symbolName},
        {QStringLiteral("conditionDescription"), conditionDescription},
        {QStringLiteral("precipitationChance"), precipitationChance},
        {QStringLiteral("precipitationAmountMillimeters"), precipitationAmountMillimeters},
    };
}

std::optional<HourlyForecastHour> HourlyForecastHour::fromJson(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject o = value.toObject();
    const auto date = number(o, "date");
    const auto temperature = number(o, "temperatureCelsius");
    const auto feelsLike = number(o, "feelsLikeCelsius");
    const auto symbol = text(o, "symbolName");
    const auto description = text(o, "conditionDescription");
    const auto chance = number(o, "precipitationChance");
    const auto amount = number(o, "precipitationAmountMillimeters");
    if (!date || !temperature || !feelsLike || !symbol || !description || !chance || !amount)
        return std::nullopt;
    return HourlyForecastHour{*date,        *temperature, *feelsLike, *symbol,
                              *description, *chance,      *amount};
}

namespace TemperatureUnits {

QList<TemperatureUnit> allCases()
{
    return {TemperatureUnit::fahrenheit, TemperatureUnit::celsius};
}

TemperatureUnit localeDefault(const QLocale& locale)
{
    return locale.measurementSystem() == QLocale::ImperialUSSystem ? TemperatureUnit::fahrenheit
                                                                   : TemperatureUnit::celsius;
}

TemperatureUnit preferredDefault()
{
    static const TemperatureUnit unit = localeDefault(QLocale());
    return unit;
}

QString rawValue(TemperatureUnit unit)
{
    return unit == TemperatureUnit::fahrenheit ? QStringLiteral("fahrenheit")
                                               : QStringLiteral("celsius");
}

std::optional<TemperatureUnit> fromRawValue(const QString& raw)
{
    if (raw == QLatin1String("fahrenheit"))
        return TemperatureUnit::fahrenheit;
    if (raw == QLatin1String("celsius"))
        return TemperatureUnit::celsius;
    return std::nullopt;
}

QString symbol(TemperatureUnit unit)
{
    return unit == TemperatureUnit::fahrenheit ? QStringLiteral("°F") : QStringLiteral("°C");
}

double convert(TemperatureUnit unit, double celsius)
{
    if (unit == TemperatureUnit::celsius)
        return celsius;
    return celsius * 9 / 5 + 32;
}

QString text(TemperatureUnit unit, double celsius)
{
    const auto whole = WeatherNumberText::wholeNumber(convert(unit, celsius));
    if (!whole)
        return QStringLiteral("--°");
    return QString::number(*whole) + QStringLiteral("°");
}

} // namespace TemperatureUnits

namespace WeatherForecastDisplayModes {

QString rawValue(WeatherForecastDisplayMode mode)
{
    return mode == WeatherForecastDisplayMode::daily ? QStringLiteral("daily")
                                                     : QStringLiteral("hourly");
}

std::optional<WeatherForecastDisplayMode> fromRawValue(const QString& raw)
{
    if (raw == QLatin1String("daily"))
        return WeatherForecastDisplayMode::daily;
    if (raw == QLatin1String("hourly"))
        return WeatherForecastDisplayMode::hourly;
    return std::nullopt;
}

} // namespace WeatherForecastDisplayModes

namespace WeatherNumberText {

std::optional<qint64> wholeNumber(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    const double rounded = std::round(value);
    // 2^63 itself does not fit; every double below it does.
    if (rounded >= 9223372036854775808.0 || rounded < -9223372036854775808.0)
        return std::nullopt;
    const auto whole = static_cast<qint64>(rounded);
    return whole; // a rounded -0.4 converts to 0, never a minus zero
}

namespace {
QString withSuffix(std::optional<qint64> whole, const QString& suffix)
{
    return (whole ? QString::number(*whole) : QStringLiteral("--")) + suffix;
}
} // namespace

QString percent(double fraction)
{
    return withSuffix(wholeNumber(fraction * 100), QStringLiteral("%"));
}

QString kilometres(double metres)
{
    return withSuffix(wholeNumber(metres / 1000), QStringLiteral(" km"));
}

QString hectopascals(double value)
{
    return withSuffix(wholeNumber(value), QStringLiteral(" hPa"));
}

} // namespace WeatherNumberText

} // namespace WeatherForecastKit
