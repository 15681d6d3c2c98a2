#pragma once

#include "Platform/Location.h"
#include "WeatherForecastKit/OpenMeteoForecast.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimeZone>
#include <QUrl>

#include <functional>
#include <optional>
#include <variant>

// The weather's one gateway to the services it needs: the location permission and a one-shot
// current location (`Platform::Location`), a typed city name to a place (`Platform::PlaceSearch`,
// the same search as every city picker), and the forecast (`Platform::Http` at the information
// list's "WeatherServiceURL", else the public endpoint). The weather model owns it and drives
// every request; the fetcher keeps no weather, shows nothing and logs nothing of a request
// (no name, URL or coordinate). Main thread only.
class WeatherFetcher final : public QObject {
    Q_OBJECT
public:
    using Coordinate = Platform::Coordinate;
    using Forecast = WeatherForecastKit::OpenMeteoForecast::Forecast;

    static constexpr qint64 maximumAnswerBytes = 2 * 1024 * 1024;
    static constexpr int timeoutMilliseconds = 15'000;
    static inline const QString defaultEndpoint =
        QStringLiteral("https://api.open-meteo.com/v1/forecast");
    static inline const QString locationSettingsUrl = QStringLiteral(
        "x-apple.systempreferences:com.apple.preference.security?Privacy_LocationServices");

    struct Place {
        Coordinate location;
        QString name;
        std::optional<QString> timeZoneIdentifier;
    };
    // A place, none (nothing matches), or a failure text.
    using GeocodeResult = std::variant<std::optional<Place>, QString>;
    // The forecast, or a failure text fit to follow "Couldn't fetch weather: ".
    using FetchResult = std::variant<Forecast, QString>;

    explicit WeatherFetcher(QObject* parent = nullptr);

    Platform::LocationAuthorization authorizationStatus() const;
    // Called with each new status.
    std::function<void(Platform::LocationAuthorization)> onAuthorizationChange;

    // `done` once the permission is decided, or at once when it already is (or the run is
    // isolated: the panels step aside but nothing asks). A second call wakes the first.
    void requestAuthorizationIfNeeded(std::function<void()> done);
    // One location when authorized, else none at once. A second call wakes the first with none.
    void currentLocation(std::function<void(std::optional<Coordinate>)> done);
    void geocode(const QString& cityName, std::function<void(const GeocodeResult&)> done);
    // The place a location lies in (the nearest catalogue city within 25 km), none when there
    // is none or the search fails: it never fails.
    void reverseGeocode(const Coordinate& location, std::function<void(std::optional<Place>)> done);
    void fetch(const Coordinate& location, std::function<void(const FetchResult&)> done);

    // The desktop's location settings, where it has a page for them (never in an isolated
    // run); the floating panels keep their levels.
    static bool canOpenSystemLocationSettings();
    static void openSystemLocationSettings();

    // The forecast endpoint: "WeatherServiceURL" of the information list when it is allowed
    // (https, or http to loopback), else the public one.
    static QUrl endpoint();

private:
    std::function<void()> authorizationWaiter_;
    std::function<void(std::optional<Coordinate>)> locationWaiter_;
    quint64 locationRequest_ = 0;
};
