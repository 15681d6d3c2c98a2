#include "WeatherForecastKit/OpenMeteoForecast.h"

#include <QFile>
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

} // namespace
