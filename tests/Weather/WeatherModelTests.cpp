#include "WeatherTestSupport.h"

#include "Platform/Http.h"
#include "WeatherForecastKit/WeatherSamples.h"

using namespace WeatherForecastKit;
using Platform::HttpError;

TEST_F(WeatherTest, AFirstRunWithoutAccessOrCityAsksNothingAndNeedsALocation)
{
    WeatherModel model;
    drain();
    EXPECT_TRUE(sim.http->requested.isEmpty());
    EXPECT_EQ(sim.location->locationRequests, 0);
    EXPECT_TRUE(model.needsLocation());
    EXPECT_EQ(model.unit(), TemperatureUnit::fahrenheit);
    EXPECT_EQ(model.forecastTimeZone(), QTimeZone::systemTimeZone());
    EXPECT_FALSE(model.isPolling());
    EXPECT_FALSE(QFile::exists(dataFile()));
}

TEST_F(WeatherTest, TheCacheFileIsReadByItsRules)
{
    const struct {
        const char* name;
        QByteArray bytes;
        TemperatureUnit unit;
        QString zone; // empty: the system's
        std::optional<QString> manualCityName;
    } cases[] = {
        {"only the unit", R"({"unit":"celsius"})", TemperatureUnit::celsius, {}, std::nullopt},
        {"another unit ignores the file",
         R"({"unit":"kelvin","manualCityName":"Porto"})",
         TemperatureUnit::fahrenheit,
         {},
         std::nullopt},
        {"an unknown zone",
         R"({"forecastTimeZoneIdentifier":"Mars/Olympus"})",
         TemperatureUnit::fahrenheit,
         {},
         std::nullopt},
        {"a known zone", R"({"forecastTimeZoneIdentifier":"Asia/Tokyo"})",
         TemperatureUnit::fahrenheit, QStringLiteral("Asia/Tokyo"), std::nullopt},
        {"a name without its city",
         R"({"manualCityName":"Porto","dailyForecast":null})",
         TemperatureUnit::fahrenheit,
         {},
         QStringLiteral("Porto")},
    };
    setEnv(QStringLiteral("APP_STORE"), scratch.filePath(QStringLiteral("store"))); // no polling
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(c.bytes);
        WeatherModel model;
        EXPECT_EQ(model.unit(), c.unit);
        EXPECT_EQ(QString::fromUtf8(model.forecastTimeZone().id()),
                  c.zone.isEmpty() ? QString::fromUtf8(QTimeZone::systemTimeZone().id()) : c.zone);
        EXPECT_EQ(model.manualCityName(), c.manualCityName);
        EXPECT_TRUE(model.dailyForecast().isEmpty());
    }
    EXPECT_TRUE(dataFile().startsWith(scratch.filePath(QStringLiteral("store"))));
}

TEST_F(WeatherTest, AnUnreadableFileIsMovedAsideBeforeTheFirstSave)
{
    writeFile("{ not json");
    WeatherModel model;
    model.setUnit(TemperatureUnit::celsius);
    EXPECT_TRUE(QFile::exists(dataFile() + QStringLiteral(".unreadable")));
    EXPECT_EQ(stored().unit, TemperatureUnit::celsius);
}

TEST_F(WeatherTest, EverySaveWritesTheRequiredKeysAndAnEqualUnitStillSaves)
{
    WeatherModel model;
    model.setUnit(TemperatureUnit::fahrenheit);
    ASSERT_TRUE(QFile::exists(dataFile()));
    const auto cache = stored();
    EXPECT_TRUE(cache.dailyForecast && cache.hourlyForecast && cache.unit &&
                cache.forecastTimeZoneIdentifier);
    EXPECT_FALSE(cache.snapshot || cache.manualCityName || cache.manualCity);
}

TEST_F(WeatherTest, PickingACityFetchesTwicePublishesAndKeepsResolvingUntilTheFirstFetch)
{
    answerWithFixture(38.72, -9.14);
    WeatherModel model;
    int resolvingSeen = 0;
    QObject::connect(&model, &WeatherModel::resolvingChanged, [&] { ++resolvingSeen; });

    CitySearchKit::CitySearch search;
    search.setQuery(QStringLiteral("Lisb"));
    finder->answer(0, {CitySearchKit::FinderOutcome::found,
                       {{QStringLiteral("Lisbon"), QStringLiteral("Portugal"),
                         CitySearchKit::MapItem{38.72, -9.14, QStringLiteral("Lisbon"),
                                                QStringLiteral("Europe/Lisbon")}}},
                       {}});
    ASSERT_EQ(search.suggestions().size(), 1);
    std::optional<bool> used;
    model.useCity(search.suggestions().first(), search, [&](bool ok) { used = ok; });
    EXPECT_TRUE(model.isResolvingCity());
    if (!finder->lookupHandlers.isEmpty())
        finder->answerLookup(0, {CitySearchKit::FinderOutcome::found,
                                 {CitySearchKit::MapItem{38.72, -9.14, QStringLiteral("Lisbon"),
                                                         QStringLiteral("Europe/Lisbon")}},
                                 {}});
    drain();
    EXPECT_EQ(used, true);
    EXPECT_FALSE(model.isResolvingCity());
    EXPECT_EQ(resolvingSeen, 2);
    EXPECT_EQ(sim.http->requested.size(), 2); // the direct fetch, then polling's first
    ASSERT_TRUE(model.snapshot());
    EXPECT_EQ(model.snapshot()->locationName, QStringLiteral("Lisbon"));
    EXPECT_EQ(model.dailyForecast().size(), 2);
    EXPECT_TRUE(model.isPolling());
    EXPECT_FALSE(model.isRefreshing());
    // A unit nobody chose is not kept: the locale's default applies at each start.
    EXPECT_FALSE(stored().unit.has_value());
    EXPECT_EQ(stored().manualCity, std::optional<ResolvedCity>(ResolvedCity(
                                       QStringLiteral("Lisbon"), QStringLiteral("Lisbon, Portugal"),
                                       38.72, -9.14, QStringLiteral("Europe/Lisbon"))));
    // No query, URL or coordinate reaches the log.
    for (const auto& entry : sim.log->entries) {
        EXPECT_FALSE(entry.message.contains(QStringLiteral("Lisb")));
        EXPECT_FALSE(entry.message.contains(QStringLiteral("38.72")));
    }
}

TEST_F(WeatherTest, FailuresAreReportedInTheModelsWordsAndKeepWhatWasShown)
{
    const struct {
        const char* name;
        Platform::HttpResponse response;
        QString error;
    } cases[] = {
        {"a server error",
         {HttpError::status, 503, "busy"},
         QStringLiteral("Couldn't fetch weather: the service answered with status 503")},
        {"a bad request",
         {HttpError::status, 400, R"({"error":true})"},
         QStringLiteral("Couldn't fetch weather: the service answered with status 400")},
        {"an answer over the cap",
         {HttpError::tooLarge, 200, {}},
         QStringLiteral("Couldn't fetch weather: the reply was too large")},
        {"null conditions",
         {HttpError::none, 200,
          R"({"current":{"time":1,"temperature_2m":null,"apparent_temperature":1,
              "relative_humidity_2m":1,"pressure_msl":1,"visibility":1,"weather_code":0}})"},
         QStringLiteral("Couldn't fetch weather: the forecast service's answer had no current "
                        "conditions")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        answerWithFixture(38.72, -9.14);
        WeatherModel model;
        model.useCity(lisbon());
        drain();
        ASSERT_TRUE(model.snapshot());
        const QByteArray before = stored().encoded().value_or(QByteArray());
        answer(38.72, -9.14, c.response);
        model.refresh();
        drain();
        EXPECT_EQ(model.fetchError(), c.error);
        EXPECT_EQ(model.snapshot()->locationName, QStringLiteral("Lisbon"));
        EXPECT_FALSE(model.isRefreshing());
        EXPECT_EQ(stored().encoded().value_or(QByteArray()), before);
    }
}

TEST_F(WeatherTest, LocationSourcesReportTheirOwnFailures)
{
    {
        SCOPED_TRACE("a stored name nobody knows");
        writeFile(R"({"manualCityName":"Atlantis"})");
        WeatherModel model;
        ASSERT_FALSE(finder->lookupHandlers.isEmpty() && sim.placeSearch->lookups.isEmpty());
        drain();
        EXPECT_EQ(model.fetchError(), QStringLiteral("Couldn't find a city named \"Atlantis\"."));
        QFile::remove(dataFile());
    }
    {
        SCOPED_TRACE("authorized without a location");
        authorize();
        WeatherModel model;
        drain();
        EXPECT_EQ(model.fetchError(), QStringLiteral("Couldn't determine your current location."));
        EXPECT_TRUE(sim.http->requested.isEmpty());
    }
}

TEST_F(WeatherTest, ARefreshOfAnOlderLocationSourceIsDroppedUnpublishedAndUnsaved)
{
    authorize();
    sim.location->location = Platform::Coordinate{38.72, -9.14};
    sim.location->holdLocations = true;
    answerWithFixture(38.72, -9.14);
    answerWithFixture(41.15, -8.61);
    WeatherModel model;
    ASSERT_EQ(sim.location->pendingCount(), 1); // My Location is being looked up
    model.useCity(porto());
    EXPECT_TRUE(model.isRefreshing());
    sim.location->deliverLocations();
    drain();
    ASSERT_TRUE(model.snapshot());
    EXPECT_EQ(model.snapshot()->locationName, QStringLiteral("Porto"));
    EXPECT_FALSE(model.isRefreshing());
    EXPECT_FALSE(sim.http->requested.contains(forecastUrl(38.72, -9.14)));
    EXPECT_EQ(stored().snapshot->locationName, QStringLiteral("Porto"));
}

TEST_F(WeatherTest, MyLocationIsUsedOnceAccessIsGrantedAndItsZoneComesFromTheService)
{
    sim.location->location = Platform::Coordinate{38.72, -9.14};
    answerWithFixture(38.72, -9.14);
    WeatherModel model;
    model.useCity(porto());
    drain();
    model.useMyLocation();
    drain();
    EXPECT_EQ(sim.location->authorizationRequests, 1);
    EXPECT_TRUE(model.isAuthorized());
    EXPECT_FALSE(model.manualCityName());
    ASSERT_TRUE(model.snapshot());
    EXPECT_EQ(model.snapshot()->locationName, QStringLiteral("My Location"));
    EXPECT_EQ(model.forecastTimeZone().id(), QByteArray("Europe/Lisbon"));
    EXPECT_FALSE(stored().manualCity);
}

TEST_F(WeatherTest, AFailedLocationKeepsTheCityAndSaysWhy)
{
    const struct {
        const char* name;
        Authorization status;
        std::optional<Authorization> answer; // to the permission request
        std::optional<Platform::Coordinate> location;
        QString error;
    } cases[] = {
        {"no location service", Authorization::restricted, std::nullopt, std::nullopt,
         QStringLiteral(
             "Couldn't determine your current location: this computer has no location service.")},
        {"access refused when asked", Authorization::notDetermined, Authorization::denied,
         std::nullopt,
         QStringLiteral(
             "Couldn't determine your current location: location access is off for Tolvane.")},
        {"granted, but no location came", Authorization::authorized, std::nullopt, std::nullopt,
         QStringLiteral("Couldn't determine your current location.")},
    };
    answerWithFixture(41.15, -8.61);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(dataFile());
        sim.location->status = c.status;
        sim.location->answerToRequest = c.answer;
        sim.location->location = c.location;
        {
            WeatherModel model;
            model.useCity(porto());
            drain();
            ASSERT_TRUE(model.snapshot());
            model.useMyLocation();
            drain();
            EXPECT_EQ(model.manualCityName(), QStringLiteral("Porto"));
            EXPECT_EQ(model.snapshot()->locationName, QStringLiteral("Porto"));
            EXPECT_EQ(model.fetchError(), c.error);
            EXPECT_EQ(stored().manualCityName, QStringLiteral("Porto"));
        }
        // The next launch still has the city and refreshes it.
        const int before = sim.http->requested.size();
        WeatherModel relaunched;
        drain();
        EXPECT_EQ(relaunched.manualCityName(), QStringLiteral("Porto"));
        EXPECT_GT(sim.http->requested.size(), before);
        EXPECT_FALSE(relaunched.fetchError());
    }
}

TEST_F(WeatherTest, KeptWeatherOfMyLocationWithoutALocationSaysItIsStale)
{
    // A file left with My Location's weather and no city, on a computer that has no location
    // service (or no longer grants it): the old weather shows with the reason beside it.
    WeatherCache cache;
    cache.snapshot = WeatherSnapshot{
        QStringLiteral("Lisbon"), 14, 13, 0.7, 20000, 1015, QStringLiteral("sun.max"),
        QStringLiteral("Clear"),  0};
    writeFile(cache.encoded().value());
    for (const auto status : {Authorization::restricted, Authorization::denied}) {
        SCOPED_TRACE(int(status));
        sim.location->status = status;
        WeatherModel model;
        drain();
        ASSERT_TRUE(model.snapshot());
        EXPECT_FALSE(model.needsLocation());
        ASSERT_TRUE(model.fetchError());
        EXPECT_TRUE(model.fetchError()->startsWith(
            QStringLiteral("Couldn't determine your current location")));
    }
}

TEST_F(WeatherTest, MyLocationIsNamedAfterTheCityItLiesInAndTakesThatCitysZone)
{
    authorize();
    sim.location->location = Platform::Coordinate{38.72, -9.14};
    answerWithFixture(38.72, -9.14);
    // The catalogue's city has a zone of its own (unlike the service's answer for Lisbon).
    sim.placeSearch->reverseAnswer = {
        Platform::PlaceSearchOutcome::found,
        {{38.7, -9.1, QStringLiteral("Lisbon"), QStringLiteral("Atlantic/Madeira")}},
        {}};
    WeatherModel model;
    drain();
    ASSERT_TRUE(model.snapshot());
    EXPECT_EQ(model.snapshot()->locationName, QStringLiteral("Lisbon"));
    EXPECT_EQ(model.forecastTimeZone().id(), QByteArray("Atlantic/Madeira"));
    EXPECT_EQ(stored().snapshot->locationName, QStringLiteral("Lisbon"));
    EXPECT_FALSE(model.manualCityName()) << "a named place is still My Location";

    // A city picked while the place is being named wins; the older answer is dropped.
    sim.placeSearch->holdAnswers = true;
    answerWithFixture(41.15, -8.61);
    model.refresh();
    drain();
    ASSERT_EQ(sim.placeSearch->pendingCount(), 1);
    model.useCity(porto());
    drain();
    sim.placeSearch->answerPending();
    drain();
    EXPECT_EQ(model.snapshot()->locationName, QStringLiteral("Porto"));
    EXPECT_FALSE(model.isRefreshing());

    // A search that fails or knows no city nearby leaves it "My Location".
    sim.placeSearch->holdAnswers = false;
    for (const auto outcome :
         {Platform::PlaceSearchOutcome::notFound, Platform::PlaceSearchOutcome::failed}) {
        sim.placeSearch->reverseAnswer = {outcome, {}, QStringLiteral("No tables")};
        model.useMyLocation();
        drain();
        ASSERT_TRUE(model.snapshot());
        EXPECT_EQ(model.snapshot()->locationName, QStringLiteral("My Location"));
        EXPECT_FALSE(model.fetchError()) << "naming the place never fails the refresh";
    }
}

TEST_F(WeatherTest, TheModuleSwitchStartsAndStopsPollingOnlyOnAChange)
{
    answerWithFixture(41.15, -8.61);
    WeatherModel model;
    model.useCity(porto());
    drain();
    ASSERT_TRUE(model.isPolling());
    const qsizetype asked = sim.http->requested.size();
    model.setEnabled(true);
    EXPECT_EQ(sim.http->requested.size(), asked);
    EXPECT_FALSE(sim.defaults->standard().contains(WeatherModel::enabledKey));
    model.setEnabled(false);
    EXPECT_FALSE(model.isPolling());
    EXPECT_EQ(sim.defaults->standard().optionalBool(WeatherModel::enabledKey), false);
    model.refreshTimerFired(); // a refresh still fetches when asked
    drain();
    EXPECT_EQ(sim.http->requested.size(), asked + 1);
}

TEST_F(WeatherTest, PickingADayShowsItsHoursWithoutHeadings)
{
    setEnv(QStringLiteral("APP_STORE"), scratch.filePath(QStringLiteral("store")));
    WeatherModel model;
    const auto sample = WeatherSamples::forecast(QStringLiteral("Lisbon"),
                                                 QTimeZone("Europe/Lisbon"), sim.clock->nowValue);
    model.setForTesting(sample.snapshot, sample.daily, sample.hourly, QTimeZone("Europe/Lisbon"));
    model.selectDay(sample.daily[1]);
    EXPECT_EQ(model.displayMode(), WeatherForecastDisplayMode::hourly);
    const auto rows = model.hourlyRows();
    EXPECT_EQ(rows.size(), 24);
    for (const auto& row : rows)
        EXPECT_EQ(row.kind, WeatherModel::HourlyRow::Kind::hour);
    model.setHourlyForecast({});
    EXPECT_TRUE(model.hourlyRows().isEmpty());
    model.returnToToday();
    EXPECT_FALSE(model.selectedDay());
    EXPECT_EQ(model.displayMode(), WeatherForecastDisplayMode::daily);
    EXPECT_FALSE(QFile::exists(dataFile())); // nothing of this is saved
}

TEST_F(WeatherTest, DevelopmentLaunchesShowSampleWeatherNamedAfterTheCity)
{
    setArguments({QStringLiteral("--floating-tools")});
    WeatherModel model;
    model.useCity(porto());
    drain();
    ASSERT_TRUE(model.snapshot());
    EXPECT_EQ(model.snapshot()->locationName, QStringLiteral("Porto · sample forecast"));
    EXPECT_EQ(model.dailyForecast().size(), 10);
    EXPECT_TRUE(sim.http->requested.isEmpty());
}

// Earlier versions wrote their default Fahrenheit into the file at every refresh: that is not
// the user's choice, and the next save leaves the unit to the locale. Celsius there, or a unit
// marked as chosen, stays.
TEST_F(WeatherTest, AFahrenheitAnEarlierVersionWroteIsNotTheUsersChoice)
{
    const struct {
        const char* name;
        QByteArray bytes;
        std::optional<TemperatureUnit> kept;
    } cases[] = {
        {"an earlier version's default", R"({"unit":"fahrenheit","dailyForecast":[]})",
         std::nullopt},
        {"an earlier version's Celsius", R"({"unit":"celsius","dailyForecast":[]})",
         TemperatureUnit::celsius},
        {"a chosen Fahrenheit", R"({"unit":"fahrenheit","unitChosen":true})",
         TemperatureUnit::fahrenheit},
        {"a chosen Celsius", R"({"unit":"celsius","unitChosen":true})", TemperatureUnit::celsius},
    };
    setEnv(QStringLiteral("APP_STORE"), scratch.filePath(QStringLiteral("store"))); // no polling
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(c.bytes);
        WeatherModel model;
        EXPECT_EQ(model.unit(), c.kept.value_or(TemperatureUnits::preferredDefault()));
        // Picking a city saves the file.
        model.useCity(ResolvedCity(QStringLiteral("Lisbon"), QStringLiteral("Lisbon, Portugal"),
                                   38.72, -9.14, QStringLiteral("Europe/Lisbon")));
        EXPECT_EQ(stored().unit, c.kept);
        EXPECT_EQ(stored().unitChosen, c.kept.has_value());
    }
    // A unit picked now reads back as picked, Fahrenheit included.
    writeFile(R"({"unit":"fahrenheit"})");
    {
        WeatherModel model;
        model.setUnit(TemperatureUnit::fahrenheit);
    }
    EXPECT_EQ(stored().chosenUnit(), TemperatureUnit::fahrenheit);
}
