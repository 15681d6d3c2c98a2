#include "WeatherForecastKit/OpenMeteoForecast.h"
#include "WeatherForecastKit/WeatherCache.h"
#include "WeatherForecastKit/WeatherDayFormatting.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QUrlQuery>

#include <gtest/gtest.h>

using namespace WeatherForecastKit;

namespace {

QByteArray fixture()
{
    QFile file(QStringLiteral(WEATHER_FIXTURES "/forecast-lisbon.json"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

TEST(OpenMeteoForecast, RecordedAnswerBecomesRecordsWithNullsAbsent)
{
    const auto parsed = OpenMeteoForecast::parse(fixture());
    ASSERT_TRUE(std::holds_alternative<OpenMeteoForecast::Forecast>(parsed));
    const auto& forecast = std::get<OpenMeteoForecast::Forecast>(parsed);
    EXPECT_EQ(forecast.timeZoneIdentifier, QStringLiteral("Europe/Lisbon"));
    EXPECT_EQ(forecast.current.temperatureCelsius, 14.6);
    EXPECT_DOUBLE_EQ(forecast.current.humidityFraction, 0.72);
    EXPECT_EQ(forecast.current.visibilityMeters, 24140);
    EXPECT_EQ(forecast.current.symbolName, QStringLiteral("cloud.sun"));
    EXPECT_EQ(forecast.current.conditionDescription, QStringLiteral("Partly Cloudy"));
    EXPECT_EQ(forecast.current.asOf, 1797336000.0 - referenceUnixSeconds);

    // The day without a high and the two hours with a null temperature or chance are dropped.
    ASSERT_EQ(forecast.daily.size(), 2);
    EXPECT_DOUBLE_EQ(*forecast.daily[0].precipitationChance, 0.1);
    EXPECT_FALSE(forecast.daily[1].precipitationChance); // null stays absent
    EXPECT_EQ(forecast.daily[1].symbolName, QStringLiteral("cloud.rain"));
    ASSERT_EQ(forecast.hourly.size(), 2);
    EXPECT_EQ(forecast.hourly[1].symbolName, QStringLiteral("cloud"));
    EXPECT_DOUBLE_EQ(forecast.hourly[1].precipitationChance, 0.1);
}

TEST(OpenMeteoForecast, AnswersWithoutUsableConditionsFail)
{
    const char* bad[] = {
        "not json",
        "[]",
        R"({"error":true,"reason":"Latitude must be in range"})",
        R"({"current":{"time":1,"temperature_2m":null,"apparent_temperature":1,
            "relative_humidity_2m":1,"pressure_msl":1,"visibility":1,"weather_code":0}})",
        R"({"daily":{"time":[1]}})",
    };
    for (const char* body : bad) {
        SCOPED_TRACE(body);
        const auto parsed = OpenMeteoForecast::parse(QByteArray(body));
        ASSERT_TRUE(std::holds_alternative<QString>(parsed));
        EXPECT_FALSE(std::get<QString>(parsed).isEmpty());
    }
}

TEST(OpenMeteoForecast, NightFormsAndRequestQuery)
{
    EXPECT_EQ(OpenMeteoForecast::symbolName(0, false), QStringLiteral("moon.stars"));
    EXPECT_EQ(OpenMeteoForecast::symbolName(2, false), QStringLiteral("cloud.moon"));
    EXPECT_EQ(OpenMeteoForecast::symbolName(95, false), QStringLiteral("cloud.bolt.rain"));
    EXPECT_EQ(OpenMeteoForecast::symbolName(0, true), QStringLiteral("sun.max"));

    const QUrl url = OpenMeteoForecast::requestUrl(
        QUrl(QStringLiteral("https://x.test/v1/forecast")), 38.7223, -9.1393);
    const QUrlQuery query(url);
    EXPECT_EQ(query.queryItemValue(QStringLiteral("timezone")), QStringLiteral("auto"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("timeformat")), QStringLiteral("unixtime"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("forecast_days")), QStringLiteral("10"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("latitude")), QStringLiteral("38.7223"));
    EXPECT_EQ(url.path(), QStringLiteral("/v1/forecast"));
}

// An answer as the service writes one fetched at noon of `fetched` in `zone`: the whole answer
// at the one UTC offset of that moment, each day at local midnight by that offset, the hours
// as real instants from that midnight on. Day i has a high of i degrees.
QByteArray answerFor(const QTimeZone& zone, QDate fetched, int dayCount = 10, int hourCount = 240)
{
    const QDateTime fetchedAt(fetched, QTime(12, 0), zone);
    const qint64 offset = zone.offsetFromUtc(fetchedAt);
    const auto localMidnight = [offset](QDate date) {
        return QDateTime(date, QTime(0, 0), QTimeZone::utc()).toSecsSinceEpoch() - offset;
    };
    QJsonObject root;
    root["timezone"] = QString::fromUtf8(zone.id());
    root["utc_offset_seconds"] = double(offset);
    root["current"] = QJsonObject{{"time", double(fetchedAt.toSecsSinceEpoch())},
                                  {"temperature_2m", 10},
                                  {"relative_humidity_2m", 50},
                                  {"apparent_temperature", 9},
                                  {"is_day", 1},
                                  {"weather_code", 0},
                                  {"pressure_msl", 1015},
                                  {"visibility", 20000}};
    QJsonArray dayTimes, highs, lows, dayCodes, chances;
    for (int i = 0; i < dayCount; ++i) {
        dayTimes.append(double(localMidnight(fetched.addDays(i))));
        highs.append(i);
        lows.append(i - 5);
        dayCodes.append(0);
        chances.append(10);
    }
    root["daily"] = QJsonObject{{"time", dayTimes},
                                {"weather_code", dayCodes},
                                {"temperature_2m_max", highs},
                                {"temperature_2m_min", lows},
                                {"precipitation_probability_max", chances}};
    QJsonArray hourTimes, temperatures, feels, hourChances, amounts, hourCodes;
    const qint64 first = localMidnight(fetched);
    for (int h = 0; h < hourCount; ++h) {
        hourTimes.append(double(first + 3600LL * h));
        temperatures.append(h % 30);
        feels.append(h % 30);
        hourChances.append(0);
        amounts.append(0);
        hourCodes.append(0);
    }
    root["hourly"] = QJsonObject{{"time", hourTimes},
                                 {"temperature_2m", temperatures},
                                 {"apparent_temperature", feels},
                                 {"precipitation_probability", hourChances},
                                 {"precipitation", amounts},
                                 {"weather_code", hourCodes}};
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

QDate dateIn(double referenceSeconds, const QTimeZone& zone)
{
    return QDateTime::fromSecsSinceEpoch(qint64(referenceSeconds) + referenceUnixSeconds, zone)
        .date();
}

TEST(OpenMeteoForecast, TenDaysAreTenConsecutiveDatesAcrossEveryClockChange)
{
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    // Each zone with the dates of its clock changes in 2027 (Lord Howe moves by half an
    // hour; Kolkata keeps one offset and is asked on Berlin's dates).
    const struct {
        const char* zone;
        QDate changes[2];
        bool shifts = true;
    } zones[] = {
        {"Europe/Berlin", {QDate(2027, 3, 28), QDate(2027, 10, 31)}},
        {"America/St_Johns", {QDate(2027, 3, 14), QDate(2027, 11, 7)}},
        {"Australia/Lord_Howe", {QDate(2027, 4, 4), QDate(2027, 10, 3)}},
        {"Asia/Kolkata", {QDate(2027, 3, 28), QDate(2027, 10, 31)}, false},
    };
    for (const auto& z : zones) {
        const QTimeZone zone(z.zone);
        ASSERT_TRUE(zone.isValid()) << z.zone;
        for (const QDate change : z.changes) {
            // The table's own premise: the clock does (or does not) change that day.
            EXPECT_EQ(zone.offsetFromUtc(QDateTime(change.addDays(-1), QTime(12, 0), zone)) !=
                          zone.offsetFromUtc(QDateTime(change.addDays(1), QTime(12, 0), zone)),
                      z.shifts)
                << z.zone << " " << change.toString(Qt::ISODate).toStdString();
            // Fetched well before the change, with the change inside the ten days, and after.
            for (const int daysBefore : {12, 2, -2}) {
                const QDate fetched = change.addDays(-daysBefore);
                SCOPED_TRACE(std::string(z.zone) + " fetched " +
                             fetched.toString(Qt::ISODate).toStdString());
                const auto parsed = OpenMeteoForecast::parse(answerFor(zone, fetched));
                ASSERT_TRUE(std::holds_alternative<OpenMeteoForecast::Forecast>(parsed));
                const auto& forecast = std::get<OpenMeteoForecast::Forecast>(parsed);
                ASSERT_EQ(forecast.daily.size(), 10);
                QSet<QString> labels;
                for (int i = 0; i < 10; ++i) {
                    const auto& day = forecast.daily[i];
                    EXPECT_EQ(dateIn(day.date, zone), fetched.addDays(i)) << "day " << i;
                    EXPECT_EQ(day.highCelsius, i) << "day " << i << " keeps its own forecast";
                    // The start of its date in the zone, so the day's hours are its own.
                    EXPECT_EQ(qint64(day.date) + referenceUnixSeconds,
                              QDateTime(fetched.addDays(i), QTime(0, 0), zone).toSecsSinceEpoch());
                    labels.insert(WeatherDayFormatting::dayText(day.date, zone));
                }
                EXPECT_EQ(labels.size(), 10);
                // Hours stay the instants the service gave.
                ASSERT_EQ(forecast.hourly.size(), 240);
                for (int h = 1; h < 240; ++h)
                    ASSERT_EQ(forecast.hourly[h].date - forecast.hourly[h - 1].date, 3600.0);
            }
        }
    }
    QLocale::setDefault(QLocale::c());
}

TEST(OpenMeteoForecast, AnAnswerLongerThanAskedKeepsTheTenDaysAndTheirHours)
{
    const QTimeZone zone("Europe/Berlin");
    const QByteArray body = answerFor(zone, QDate(2027, 10, 29), 4334, 104'000);
    ASSERT_GT(body.size(), 1'000'000);
    const auto parsed = OpenMeteoForecast::parse(body);
    ASSERT_TRUE(std::holds_alternative<OpenMeteoForecast::Forecast>(parsed));
    const auto& forecast = std::get<OpenMeteoForecast::Forecast>(parsed);
    EXPECT_EQ(forecast.daily.size(), 10);
    ASSERT_EQ(forecast.hourly.size(), 240);
    EXPECT_EQ(dateIn(forecast.daily.last().date, zone), QDate(2027, 11, 7));
    EXPECT_EQ(forecast.hourly.last().date - forecast.hourly.first().date, 239 * 3600.0);

    // What the cache keeps stays far below the 16 MiB the next launch reads.
    WeatherCache cache;
    cache.snapshot = forecast.current;
    cache.dailyForecast = forecast.daily;
    cache.hourlyForecast = forecast.hourly;
    const auto encoded = cache.encoded();
    ASSERT_TRUE(encoded);
    EXPECT_LT(encoded->size(), 100'000);
}

} // namespace
