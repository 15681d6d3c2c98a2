#include "WeatherForecastKit/WeatherCache.h"
#include "WeatherForecastKit/WeatherForecast.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

using namespace WeatherForecastKit;

namespace {

QJsonObject parsed(const char* json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

TEST(TemperatureUnit, TextsRoundHalfAwayFromZeroWithoutMinusZero)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    struct Case {
        TemperatureUnit unit;
        double celsius;
        const char* expected;
    };
    const Case cases[] = {
        {TemperatureUnit::celsius, 21.4, "21°"},    {TemperatureUnit::celsius, 21.5, "22°"},
        {TemperatureUnit::celsius, -0.4, "0°"},     {TemperatureUnit::celsius, -0.5, "-1°"},
        {TemperatureUnit::celsius, -12.6, "-13°"},  {TemperatureUnit::fahrenheit, 0, "32°"},
        {TemperatureUnit::fahrenheit, -40, "-40°"}, {TemperatureUnit::fahrenheit, 37, "99°"},
        {TemperatureUnit::fahrenheit, 100, "212°"}, {TemperatureUnit::fahrenheit, 21.5, "71°"},
        {TemperatureUnit::celsius, nan, "--°"},     {TemperatureUnit::fahrenheit, inf, "--°"},
        {TemperatureUnit::celsius, 1e300, "--°"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.celsius);
        EXPECT_EQ(TemperatureUnits::text(c.unit, c.celsius).toStdString(), c.expected);
    }
    const double odd = 0.1 + 0.2;
    EXPECT_EQ(std::bit_cast<quint64>(TemperatureUnits::convert(TemperatureUnit::celsius, odd)),
              std::bit_cast<quint64>(odd));
}

TEST(TemperatureUnit, RawValuesAreExactAndOrdered)
{
    EXPECT_EQ(TemperatureUnits::allCases(),
              (QList<TemperatureUnit>{TemperatureUnit::fahrenheit, TemperatureUnit::celsius}));
    EXPECT_EQ(TemperatureUnits::fromRawValue(QStringLiteral("celsius")), TemperatureUnit::celsius);
    EXPECT_FALSE(TemperatureUnits::fromRawValue(QStringLiteral("Celsius")));
    EXPECT_FALSE(TemperatureUnits::fromRawValue(QStringLiteral("kelvin")));
    EXPECT_EQ(TemperatureUnits::symbol(TemperatureUnit::fahrenheit), QStringLiteral("°F"));
    EXPECT_EQ(WeatherForecastDisplayModes::fromRawValue(QStringLiteral("hourly")),
              WeatherForecastDisplayMode::hourly);
    EXPECT_FALSE(WeatherForecastDisplayModes::fromRawValue(QStringLiteral("Daily")));
}

TEST(TemperatureUnit, TheDefaultIsTheLocalesUnit)
{
    const std::pair<const char*, TemperatureUnit> cases[] = {
        {"en_GB", TemperatureUnit::celsius},    {"de_DE", TemperatureUnit::celsius},
        {"fr_FR", TemperatureUnit::celsius},    {"en_US", TemperatureUnit::fahrenheit},
        {"es_US", TemperatureUnit::fahrenheit},
    };
    for (const auto& [locale, unit] : cases) {
        SCOPED_TRACE(locale);
        EXPECT_EQ(TemperatureUnits::localeDefault(QLocale(QString::fromLatin1(locale))), unit);
    }
}

TEST(WeatherNumberText, ConditionLinesRoundAndShowDashesForNonFinite)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(WeatherNumberText::percent(0.635), QStringLiteral("64%"));
    EXPECT_EQ(WeatherNumberText::kilometres(9500), QStringLiteral("10 km"));
    EXPECT_EQ(WeatherNumberText::kilometres(400), QStringLiteral("0 km"));
    EXPECT_EQ(WeatherNumberText::hectopascals(1013.5), QStringLiteral("1014 hPa"));
    EXPECT_EQ(WeatherNumberText::percent(nan), QStringLiteral("--%"));
    EXPECT_EQ(WeatherNumberText::kilometres(nan), QStringLiteral("-- km"));
    EXPECT_EQ(WeatherNumberText::hectopascals(std::numeric_limits<double>::infinity()),
              QStringLiteral("-- hPa"));
}

TEST(ForecastRecords, DayOptionalKeysAreLeftOutAndNullReadsAbsent)
{
    const auto day = DailyForecastDay::fromJson(
        parsed(R"({"date": 10.5, "highCelsius": 20, "lowCelsius": 9, "symbolName": "sun.max",
                   "precipitationChance": null, "extra": true})"));
    ASSERT_TRUE(day);
    EXPECT_FALSE(day->conditionDescription);
    EXPECT_FALSE(day->precipitationChance);
    EXPECT_EQ(day->id(), 10.5);
    const QJsonObject written = *day->toJson();
    EXPECT_FALSE(written.contains(QStringLiteral("conditionDescription")));
    EXPECT_FALSE(written.contains(QStringLiteral("precipitationChance")));
    EXPECT_EQ(DailyForecastDay::fromJson(written), day);

    DailyForecastDay full = *day;
    full.conditionDescription = QStringLiteral("Sunny");
    full.precipitationChance = 0.25;
    EXPECT_EQ(DailyForecastDay::fromJson(*full.toJson()), full);
}

TEST(ForecastRecords, RequiredKeysAndTypesAreEnforced)
{
    struct Case {
        const char* name;
        bool reads;
        bool (*read)(const QJsonObject&);
        const char* json;
    };
    const auto hour = [](const QJsonObject& o) {
        return HourlyForecastHour::fromJson(o).has_value();
    };
    const auto snap = [](const QJsonObject& o) { return WeatherSnapshot::fromJson(o).has_value(); };
    const auto day = [](const QJsonObject& o) { return DailyForecastDay::fromJson(o).has_value(); };
    const Case cases[] = {
        {"hour complete", true, hour,
         R"({"date":1,"temperatureCelsius":2,"feelsLikeCelsius":1,"symbolName":"cloud",
             "conditionDescription":"Cloudy","precipitationChance":0,
             "precipitationAmountMillimeters":0})"},
        {"hour without amount", false, hour,
         R"({"date":1,"temperatureCelsius":2,"feelsLikeCelsius":1,"symbolName":"cloud",
             "conditionDescription":"Cloudy","precipitationChance":0})"},
        {"snapshot without asOf", false, snap,
         R"({"locationName":"Lisbon","temperatureCelsius":20,"feelsLikeCelsius":19,
             "humidityFraction":0.5,"visibilityMeters":1000,"pressureHectopascals":1000,
             "symbolName":"sun.max","conditionDescription":"Sunny"})"},
        {"snapshot temperature as text", false, snap,
         R"({"locationName":"Lisbon","temperatureCelsius":"20","feelsLikeCelsius":19,
             "humidityFraction":0.5,"visibilityMeters":1000,"pressureHectopascals":1000,
             "symbolName":"sun.max","conditionDescription":"Sunny","asOf":0})"},
        {"day description as number", false, day,
         R"({"date":1,"highCelsius":2,"lowCelsius":1,"symbolName":"x","conditionDescription":3})"},
        {"day without symbol", false, day, R"({"date":1,"highCelsius":2,"lowCelsius":1})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.read(parsed(c.json)), c.reads);
    }
}

TEST(ForecastRecords, NonFiniteNumbersDoNotEncodeAndNaNNeverEqualsItself)
{
    HourlyForecastHour hour{0, std::nan(""), 1, "cloud", "Cloudy", 0, 0};
    EXPECT_FALSE(hour.toJson());
    EXPECT_FALSE(hour == hour);
    WeatherSnapshot snapshot;
    snapshot.pressureHectopascals = std::numeric_limits<double>::infinity();
    EXPECT_FALSE(snapshot.toJson());
}

TEST(ForecastRecords, DatesKeepFractionsAndTheirReference)
{
    EXPECT_EQ(dateTime(0).toString(Qt::ISODate), QStringLiteral("2001-01-01T00:00:00Z"));
    EXPECT_DOUBLE_EQ(referenceDate(dateTime(1.5)), 1.5);
    EXPECT_FALSE(dateTime(std::nan("")).isValid());
}

WeatherCache sampleCache()
{
    WeatherCache cache;
    cache.snapshot = WeatherSnapshot{
        QStringLiteral("Lisbon"), 21.5,  20, 0.63, 10000, 1013, QStringLiteral("sun.max"),
        QStringLiteral("Clear"),  7.25e8};
    cache.dailyForecast = QList<DailyForecastDay>{
        {7.2e8, 22, 12, QStringLiteral("sun.max"), QStringLiteral("Clear"), 0.1},
        {7.2e8 + 86400, 20, 11, QStringLiteral("cloud"), std::nullopt, std::nullopt}};
    cache.hourlyForecast = QList<HourlyForecastHour>{
        {7.2e8 + 0.5, 18, 17, QStringLiteral("cloud.rain"), QStringLiteral("Rain"), 0.7, 1.2}};
    cache.unit = TemperatureUnit::celsius;
    cache.manualCityName = QStringLiteral("Lisbon");
    cache.forecastTimeZoneIdentifier = QStringLiteral("Europe/Lisbon");
    cache.manualCity =
        CitySearchKit::ResolvedCity(QStringLiteral("Lisbon"), QStringLiteral("Lisbon, Portugal"),
                                    38.72, -9.14, QStringLiteral("Europe/Lisbon"));
    return cache;
}

TEST(WeatherCache, RoundTripsEveryFieldAndLeavesAbsentOnesOut)
{
    const WeatherCache cache = sampleCache();
    EXPECT_EQ(WeatherCache::decoded(*cache.encoded()), cache);

    WeatherCache sparse;
    sparse.dailyForecast = QList<DailyForecastDay>{};
    sparse.unit = TemperatureUnit::fahrenheit;
    const QJsonObject written = QJsonDocument::fromJson(*sparse.encoded()).object();
    EXPECT_EQ(written.keys(),
              (QStringList{QStringLiteral("dailyForecast"), QStringLiteral("unit")}));
}

TEST(WeatherCache, ReadingRules)
{
    struct Case {
        const char* name;
        const char* json;
        bool reads;
    };
    const Case cases[] = {
        {"only the unit", R"({"unit":"celsius"})", true},
        {"other unit", R"({"unit":"kelvin"})", false},
        {"null lists", R"({"dailyForecast":null,"hourlyForecast":null})", true},
        {"name without city", R"({"manualCityName":"Porto"})", true},
        {"snapshot as text", R"({"snapshot":"sunny"})", false},
        {"bad day in list", R"({"dailyForecast":[{"date":1}]})", false},
        {"city without latitude", R"({"manualCity":{"name":"a","displayName":"a","longitude":1}})",
         false},
        {"not an object", "[1,2]", false},
        {"not JSON", "{", false},
        {"unknown keys", R"({"future":1})", true},
        {"chosen mark as text", R"({"unit":"celsius","unitChosen":"yes"})", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WeatherCache::decoded(QByteArray(c.json)).has_value(), c.reads);
    }
    EXPECT_EQ(WeatherCache::decoded(R"({"unit":"celsius"})")->unit, TemperatureUnit::celsius);
    EXPECT_FALSE(WeatherCache::decoded(R"({"dailyForecast":null})")->dailyForecast);
    EXPECT_EQ(WeatherCache::decoded(R"({"manualCityName":"Porto"})")->manualCityName,
              QStringLiteral("Porto"));
}

TEST(WeatherCache, NonFiniteValueFailsTheWholeEncoding)
{
    WeatherCache cache = sampleCache();
    (*cache.hourlyForecast)[0].precipitationChance = std::nan("");
    EXPECT_FALSE(cache.encoded());
}

} // namespace
