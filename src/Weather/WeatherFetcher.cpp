#include "Weather/WeatherFetcher.h"

#include "AppSupport/AppStoreOverride.h"
#include "Floating/Panels/SystemPrompt.h"
#include "Platform/Bundle.h"
#include "Platform/Http.h"
#include "Platform/PlaceSearch.h"
#include "Platform/Platform.h"
#include "Platform/SettingsPanes.h"

using Platform::LocationAuthorization;

WeatherFetcher::WeatherFetcher(QObject* parent) : QObject(parent)
{
    connect(&Platform::location(), &Platform::Location::authorizationChanged, this,
            [this](LocationAuthorization status) {
                if (onAuthorizationChange)
                    onAuthorizationChange(status);
                if (status != LocationAuthorization::notDetermined && authorizationWaiter_)
                    std::exchange(authorizationWaiter_, {})();
            });
}

LocationAuthorization WeatherFetcher::authorizationStatus() const
{
    return Platform::location().authorizationStatus();
}

void WeatherFetcher::requestAuthorizationIfNeeded(std::function<void()> done)
{
    if (authorizationStatus() != LocationAuthorization::notDetermined) {
        done();
        return;
    }
    SystemPrompt::stepAside();
    if (AppStoreOverride::isOverridden()) {
        done();
        return;
    }
    if (authorizationWaiter_)
        std::exchange(authorizationWaiter_, {})();
    authorizationWaiter_ = std::move(done);
    Platform::location().requestAuthorization();
}

void WeatherFetcher::currentLocation(std::function<void(std::optional<Coordinate>)> done)
{
    if (authorizationStatus() != LocationAuthorization::authorized) {
        done(std::nullopt);
        return;
    }
    if (locationWaiter_)
        std::exchange(locationWaiter_, {})(std::nullopt);
    locationWaiter_ = std::move(done);
    const quint64 request = ++locationRequest_;
    Platform::location().requestLocation(this, [this, request](std::optional<Coordinate> at) {
        if (request != locationRequest_ || !locationWaiter_)
            return;
        std::exchange(locationWaiter_, {})(at);
    });
}

void WeatherFetcher::geocode(const QString& cityName,
                             std::function<void(const GeocodeResult&)> done)
{
    if (cityName.trimmed().isEmpty()) {
        done(std::optional<Place>());
        return;
    }
    Platform::placeSearch().lookUp(
        cityName, this, [cityName, done = std::move(done)](const Platform::PlaceLookup& lookup) {
            switch (lookup.outcome) {
            case Platform::PlaceSearchOutcome::failed:
                done(lookup.message);
                return;
            case Platform::PlaceSearchOutcome::notFound:
                done(std::optional<Place>());
                return;
            case Platform::PlaceSearchOutcome::found:
                break;
            }
            if (lookup.items.isEmpty()) {
                done(std::optional<Place>());
                return;
            }
            const Platform::PlaceItem& item = lookup.items.first();
            done(std::optional<Place>(Place{{item.latitude, item.longitude},
                                            item.locality.isEmpty() ? cityName : item.locality,
                                            item.timeZoneIdentifier}));
        });
}

void WeatherFetcher::reverseGeocode(const Coordinate& location,
                                    std::function<void(std::optional<Place>)> done)
{
    Platform::placeSearch().reverseLookUp(
        location.latitude, location.longitude, this,
        [done = std::move(done)](const Platform::PlaceLookup& lookup) {
            if (lookup.outcome != Platform::PlaceSearchOutcome::found || lookup.items.isEmpty() ||
                lookup.items.first().locality.isEmpty()) {
                done(std::nullopt);
                return;
            }
            const Platform::PlaceItem& item = lookup.items.first();
            done(Place{{item.latitude, item.longitude}, item.locality, item.timeZoneIdentifier});
        });
}

QUrl WeatherFetcher::endpoint()
{
    if (const auto configured =
            Platform::bundle().infoString(QStringLiteral("WeatherServiceURL"))) {
        const QUrl url(*configured);
        if (url.isValid() && Platform::Http::isAllowed(url))
            return url;
    }
    return QUrl(defaultEndpoint);
}

void WeatherFetcher::fetch(const Coordinate& location, std::function<void(const FetchResult&)> done)
{
    Platform::HttpRequest request;
    request.url = WeatherForecastKit::OpenMeteoForecast::requestUrl(endpoint(), location.latitude,
                                                                    location.longitude);
    request.maximumBytes = maximumAnswerBytes;
    request.timeoutMilliseconds = timeoutMilliseconds;
    request.userAgent = QByteArrayLiteral("Tolvane");
    Platform::http().get(
        request, this, [done = std::move(done)](const Platform::HttpResponse& response) {
            if (!response.ok()) {
                done(Platform::Http::describe(response));
                return;
            }
            const auto parsed = WeatherForecastKit::OpenMeteoForecast::parse(response.body);
            if (const auto* failure = std::get_if<QString>(&parsed))
                done(*failure);
            else
                done(std::get<Forecast>(parsed));
        });
}

bool WeatherFetcher::canOpenSystemLocationSettings()
{
    return Platform::settingsPanes().canOpen(QUrl(locationSettingsUrl));
}

void WeatherFetcher::openSystemLocationSettings()
{
    // The page opens as a window of its own program, which the desktop stacks as it does any
    // new window; the panels keep their levels.
    if (AppStoreOverride::isOverridden() || !canOpenSystemLocationSettings())
        return;
    Platform::settingsPanes().open(QUrl(locationSettingsUrl));
}
