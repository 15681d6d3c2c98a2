#include "WeatherForecastKit/OpenMeteoForecast.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

#include <cmath>

namespace WeatherForecastKit::OpenMeteoForecast {
namespace {

std::optional<double> finite(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double v = value.toDouble();
    if (!std::isfinite(v))
        return std::nullopt;
    return v;
}

std::optional<double> at(const QJsonObject& block, const char* key, qsizetype index)
{
    const QJsonArray array = block.value(QLatin1String(key)).toArray();
    if (index >= array.size())
        return std::nullopt;
    return finite(array.at(index));
}

// The start, in the place's zone, of the calendar date a day's time stands for. The service
// writes every day of an answer as local midnight at the one UTC offset of the answer, whatever
// the zone's offset on that day, so the date is the UTC date of the time shifted by that offset;
// reading the time as an instant in the zone would put a day after a clock change on the
// neighbouring date.
double dayStart(double serviceTime, qint64 answerOffsetSeconds, const QTimeZone& zone)
{
    const QDate date =
        QDateTime::fromSecsSinceEpoch(
            static_cast<qint64>(std::floor(serviceTime)) + answerOffsetSeconds, QTimeZone::utc())
            .date();
    return static_cast<double>(QDateTime(date, QTime(0, 0), zone).toSecsSinceEpoch() -
                               referenceUnixSeconds);
}

std::optional<int> code(std::optional<double> value)
{
    if (!value || *value < 0 || *value > 1000)
        return std::nullopt;
    return static_cast<int>(*value);
}

} // namespace

Condition condition(int wmo)
{
    const auto same = [](const char* symbol, const char* description) {
        return Condition{QString::fromUtf8(symbol), QString::fromUtf8(symbol),
                         QString::fromUtf8(description)};
    };
    switch (wmo) {
    case 0:
        return {QStringLiteral("sun.max"), QStringLiteral("moon.stars"), QStringLiteral("Clear")};
    case 1:
        return {QStringLiteral("sun.max"), QStringLiteral("moon.stars"),
                QStringLiteral("Mostly Clear")};
    case 2:
        return {QStringLiteral("cloud.sun"), QStringLiteral("cloud.moon"),
                QStringLiteral("Partly Cloudy")};
    case 3:
        return same("cloud", "Cloudy");
    case 45:
    case 48:
        return same("cloud.fog", "Foggy");
    case 51:
    case 53:
    case 55:
        return same("cloud.drizzle", "Drizzle");
    case 56:
    case 57:
        return same("cloud.sleet", "Freezing Drizzle");
    case 61:
    case 63:
        return same("cloud.rain", "Rain");
    case 65:
        return same("cloud.heavyrain", "Heavy Rain");
    case 66:
    case 67:
        return same("cloud.sleet", "Freezing Rain");
    case 71:
    case 73:
    case 75:
        return same("cloud.snow", "Snow");
    case 77:
        return same("cloud.snow", "Snow Grains");
    case 80:
    case 81:
    case 82:
        return {QStringLiteral("cloud.sun.rain"), QStringLiteral("cloud.moon.rain"),
                QStringLiteral("Showers")};
    case 85:
    case 86:
        return same("cloud.snow", "Snow Showers");
    case 95:
        return same("cloud.bolt.rain", "Thunderstorms");
    case 96:
    case 99:
        return same("cloud.bolt.rain", "Thunderstorms with Hail");
    default:
        return same("cloud", "Cloudy");
    }
}

QString symbolName(int wmo, bool isDay)
{
    const Condition c = condition(wmo);
    return isDay ? c.daySymbol : c.nightSymbol;
}

QUrl requestUrl(const QUrl& endpoint, double latitude, double longitude)
{
    QUrl url = endpoint;
    QUrlQuery query(url);
    query.addQueryItem(QStringLiteral("latitude"), QString::number(latitude, 'f', 4));
    query.addQueryItem(QStringLiteral("longitude"), QString::number(longitude, 'f', 4));
    query.addQueryItem(QStringLiteral("current"),
                       QStringLiteral("temperature_2m,relative_humidity_2m,apparent_temperature,"
                                      "is_day,weather_code,pressure_msl,visibility"));
    query.addQueryItem(
        QStringLiteral("hourly"),
        QStringLiteral("temperature_2m,apparent_temperature,"
                       "precipitation_probability,precipitation,weather_code,is_day"));
    query.addQueryItem(QStringLiteral("daily"),
                       QStringLiteral("weather_code,temperature_2m_max,temperature_2m_min,"
                                      "precipitation_probability_max"));
    query.addQueryItem(QStringLiteral("timezone"), QStringLiteral("auto"));
    query.addQueryItem(QStringLiteral("timeformat"), QStringLiteral("unixtime"));
    query.addQueryItem(QStringLiteral("forecast_days"), QString::number(forecastDays));
    url.setQuery(query);
    return url;
}

std::variant<Forecast, QString> parse(const QByteArray& body)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return QStringLiteral("the forecast service's answer could not be read");
    const QJsonObject root = document.object();
    if (root.value(QLatin1String("error")).toBool())
        return QStringLiteral("the forecast service refused the request");

    Forecast forecast;
    forecast.timeZoneIdentifier = root.value(QLatin1String("timezone")).toString();

    const QJsonObject current = root.value(QLatin1String("current")).toObject();
    const auto value = [&current](const char* key) {
        return finite(current.value(QLatin1String(key)));
    };
    const auto time = value("time");
    const auto temperature = value("temperature_2m");
    const auto feelsLike = value("apparent_temperature");
    const auto humidity = value("relative_humidity_2m");
    const auto pressure = value("pressure_msl");
    const auto visibility = value("visibility");
    const auto weather = code(value("weather_code"));
    if (!time || !temperature || !feelsLike || !humidity || !pressure || !visibility || !weather)
        return QStringLiteral("the forecast service's answer had no current conditions");
    const bool isDay = value("is_day").value_or(1) != 0;
    forecast.current = WeatherSnapshot{QString(),
                                       *temperature,
                                       *feelsLike,
                                       *humidity / 100,
                                       *visibility,
                                       *pressure,
                                       symbolName(*weather, isDay),
                                       condition(*weather).description,
                                       *time - referenceUnixSeconds};

    // The answer's one offset, and the zone the days are told in: the place's own, else that
    // fixed offset.
    // Plain values, not an optional: once inlined, GCC takes the optional's read for unset.
    const QJsonValue offsetValue = root.value(QLatin1String("utc_offset_seconds"));
    const double answerOffset = offsetValue.toDouble();
    // Beyond 18 hours is no zone's offset.
    const bool hasAnswerOffset = offsetValue.isDouble() && std::isfinite(answerOffset) &&
                                 std::abs(answerOffset) <= 18 * 3600;
    const QByteArray zoneId = forecast.timeZoneIdentifier.toUtf8();
    QTimeZone zone = !zoneId.isEmpty() && QTimeZone::isTimeZoneIdAvailable(zoneId)
                         ? QTimeZone(zoneId)
                         : QTimeZone(hasAnswerOffset ? static_cast<int>(answerOffset) : 0);
    if (!zone.isValid())
        zone = QTimeZone::utc();
    const qint64 offset = hasAnswerOffset ? static_cast<qint64>(answerOffset)
                                          : zone.offsetFromUtc(QDateTime::fromSecsSinceEpoch(
                                                static_cast<qint64>(*time), QTimeZone::utc()));

    // Only what was asked for is kept: an answer of any length makes a cache of the same
    // small size.
    const QJsonObject daily = root.value(QLatin1String("daily")).toObject();
    const QJsonArray days = daily.value(QLatin1String("time")).toArray();
    for (qsizetype i = 0; i < days.size() && forecast.daily.size() < forecastDays; ++i) {
        const auto date = finite(days.at(i));
        const auto high = at(daily, "temperature_2m_max", i);
        const auto low = at(daily, "temperature_2m_min", i);
        const auto dayCode = code(at(daily, "weather_code", i));
        if (!date || !high || !low || !dayCode)
            continue;
        std::optional<double> chance = at(daily, "precipitation_probability_max", i);
        if (chance)
            *chance /= 100;
        forecast.daily.append(DailyForecastDay{dayStart(*date, offset, zone), *high, *low,
                                               symbolName(*dayCode, true),
                                               condition(*dayCode).description, chance});
    }

    const QJsonObject hourly = root.value(QLatin1String("hourly")).toObject();
    const QJsonArray hours = hourly.value(QLatin1String("time")).toArray();
    for (qsizetype i = 0; i < hours.size() && forecast.hourly.size() < forecastHours; ++i) {
        const auto date = finite(hours.at(i));
        const auto hourTemperature = at(hourly, "temperature_2m", i);
        const auto hourFeelsLike = at(hourly, "apparent_temperature", i);
        const auto chance = at(hourly, "precipitation_probability", i);
        const auto amount = at(hourly, "precipitation", i);
        const auto hourCode = code(at(hourly, "weather_code", i));
        if (!date || !hourTemperature || !hourFeelsLike || !chance || !amount || !hourCode)
            continue;
        const bool hourIsDay = at(hourly, "is_day", i).value_or(1) != 0;
        forecast.hourly.append(HourlyForecastHour{*date - referenceUnixSeconds, *hourTemperature,
                                                  *hourFeelsLike, symbolName(*hourCode, hourIsDay),
                                                  condition(*hourCode).description, *chance / 100,
                                                  *amount});
    }
    return forecast;
}

} // namespace WeatherForecastKit::OpenMeteoForecast
