#pragma once

// Every platform service simulated, the data directory in a scratch folder, the forecast
// service answering from the recorded Lisbon fixture, and a scripted place finder for the
// city searches of the weather model and views tests.

#include "CitySearchKit/FakePlaceFinder.h"
#include "Support/SimPlatform.h"
#include "Weather/WeatherFetcher.h"
#include "Weather/WeatherModel.h"
#include "Weather/WeatherStore.h"
#include "WeatherForecastKit/OpenMeteoForecast.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

class WeatherTest : public SimPlatformTest {
protected:
    using ResolvedCity = CitySearchKit::ResolvedCity;
    using Authorization = Platform::LocationAuthorization;

    void SetUp() override
    {
        SimPlatformTest::SetUp();
        ASSERT_TRUE(scratch.isValid());
        sim.paths->setRoot(scratch.path());
        setEnv(QStringLiteral("TOLVANE_VERIFY_DATA_DIR"), scratch.filePath(QStringLiteral("data")));
        finder = std::make_shared<FakeFinderLog>();
        CitySearchKit::PlaceFinder::setFactory(
            [log = finder] { return std::make_unique<FakePlaceFinder>(log); });
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    }
    void TearDown() override
    {
        CitySearchKit::PlaceFinder::setFactory({});
        QLocale::setDefault(QLocale::c());
        SimPlatformTest::TearDown();
    }

    static QByteArray fixture()
    {
        QFile file(QStringLiteral(WEATHER_FIXTURES "/forecast-lisbon.json"));
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }
    static QString forecastUrl(double latitude, double longitude)
    {
        return WeatherForecastKit::OpenMeteoForecast::requestUrl(WeatherFetcher::endpoint(),
                                                                 latitude, longitude)
            .toString();
    }
    void answer(double latitude, double longitude, Platform::HttpResponse response)
    {
        sim.http->responses.insert(forecastUrl(latitude, longitude), std::move(response));
    }
    void answerWithFixture(double latitude, double longitude)
    {
        answer(latitude, longitude, {Platform::HttpError::none, 200, fixture()});
    }
    // Runs the queued answers (each simulation answers one event-loop turn later).
    static void drain()
    {
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
    }
    QString dataFile() const { return WeatherStore::url(); }
    void writeFile(const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(dataFile()).absolutePath());
        QFile file(dataFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    WeatherForecastKit::WeatherCache stored() const { return WeatherStore::load(); }
    void authorize() { sim.location->status = Authorization::authorized; }

    static ResolvedCity lisbon()
    {
        return ResolvedCity(QStringLiteral("Lisbon"), QStringLiteral("Lisbon, Portugal"), 38.72,
                            -9.14, QStringLiteral("Europe/Lisbon"));
    }
    static ResolvedCity porto()
    {
        return ResolvedCity(QStringLiteral("Porto"), QStringLiteral("Porto, Portugal"), 41.15,
                            -8.61, QStringLiteral("Europe/Lisbon"));
    }

    QTemporaryDir scratch;
    std::shared_ptr<FakeFinderLog> finder;
};
