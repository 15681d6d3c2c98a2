#include "Weather/WeatherModel.h"

#include "AppSupport/AppStoreOverride.h"
#include "AppSupport/LaunchLog.h"
#include "AppSupport/RunKinds.h"
#include "Platform/Clock.h"
#include "Platform/Platform.h"
#include "Platform/ProcessInfo.h"
#include "Platform/UserDefaults.h"
#include "Weather/WeatherLocationText.h"
#include "Weather/WeatherStore.h"
#include "WeatherForecastKit/WeatherSamples.h"

#include <QPointer>

using namespace WeatherForecastKit;

namespace {

std::optional<QTimeZone> knownZone(const std::optional<QString>& identifier)
{
    if (!identifier || identifier->isEmpty())
        return std::nullopt;
    const QByteArray id = identifier->toUtf8();
    if (!QTimeZone::isTimeZoneIdAvailable(id))
        return std::nullopt;
    return QTimeZone(id);
}

// A development run that shows sample weather instead of the service's.
bool showsSamples()
{
    return RunKinds::isPrototypeLaunch() && !RunKinds::isShippingApp();
}

} // namespace

WeatherModel::WeatherModel(QObject* parent)
    : QObject(parent), forecastTimeZone_(QTimeZone::systemTimeZone())
{
    LaunchLog::record(QStringLiteral("WeatherModel.init"));
    enabled_ = Platform::userDefaults().optionalBool(enabledKey).value_or(true);
    const WeatherCache cache = WeatherStore::load();
    snapshot_ = cache.snapshot;
    dailyForecast_ = cache.dailyForecast.value_or(QList<DailyForecastDay>{});
    hourlyForecast_ = cache.hourlyForecast.value_or(QList<HourlyForecastHour>{});
    if (const auto zone = knownZone(cache.forecastTimeZoneIdentifier))
        forecastTimeZone_ = *zone;
    chosenUnit_ = cache.chosenUnit();
    unit_ = chosenUnit_.value_or(TemperatureUnits::preferredDefault());
    manualCityName_ = cache.manualCityName;
    manualCity_ = cache.manualCity;
    authorizationStatus_ = fetcher_.authorizationStatus();
    fetcher_.onAuthorizationChange = [self = QPointer<WeatherModel>(this)](Authorization status) {
        if (self)
            self->authorizationArrived(status);
    };
    refreshTimer_.setInterval(refreshIntervalMilliseconds);
    connect(&refreshTimer_, &QTimer::timeout, this, &WeatherModel::refreshTimerFired);
    // Kept weather of "My Location" that no location can refresh now is said to be stale,
    // never shown as if current.
    if (snapshot_ && !manualCityDisplayName() && !isAuthorized())
        fetchError_ = WeatherLocationText::failure(authorizationStatus_);
    for (auto signal : {&WeatherModel::snapshotChanged, &WeatherModel::forecastChanged,
                        &WeatherModel::fetchErrorChanged, &WeatherModel::refreshingChanged,
                        &WeatherModel::selectionChanged, &WeatherModel::authorizationChanged,
                        &WeatherModel::resolvingChanged, &WeatherModel::unitChanged,
                        &WeatherModel::manualCityChanged, &WeatherModel::enabledChanged})
        connect(this, signal, this, &WeatherModel::changed);
    startPollingIfPossible();
}

WeatherModel::~WeatherModel() = default;

QDateTime WeatherModel::now() const
{
    return Platform::clock().now();
}

std::optional<QString> WeatherModel::manualCityDisplayName() const
{
    if (manualCity_)
        return manualCity_->displayName;
    return manualCityName_;
}

bool WeatherModel::needsLocation() const
{
    return !snapshot_ && !isAuthorized() && !manualCityDisplayName();
}

void WeatherModel::setSnapshot(std::optional<WeatherSnapshot> snapshot)
{
    snapshot_ = std::move(snapshot);
    emit snapshotChanged();
}

void WeatherModel::setDailyForecast(QList<DailyForecastDay> days)
{
    dailyForecast_ = std::move(days);
    emit forecastChanged();
}

void WeatherModel::setHourlyForecast(QList<HourlyForecastHour> hours)
{
    hourlyForecast_ = std::move(hours);
    emit forecastChanged();
}

void WeatherModel::setForecastTimeZone(const QTimeZone& zone)
{
    if (zone == forecastTimeZone_)
        return;
    forecastTimeZone_ = zone;
    emit forecastChanged();
}

void WeatherModel::setSelectedDay(std::optional<DailyForecastDay> day)
{
    const bool same =
        day.has_value() == selectedDay_.has_value() && (!day || *day == *selectedDay_);
    if (same)
        return;
    selectedDay_ = std::move(day);
    emit selectionChanged();
}

void WeatherModel::setDisplayMode(DisplayMode mode)
{
    if (mode == displayMode_)
        return;
    displayMode_ = mode;
    emit selectionChanged();
}

void WeatherModel::setUnit(TemperatureUnit unit)
{
    const bool changedUnit = unit != unit_;
    unit_ = unit;
    chosenUnit_ = unit;
    save();
    if (changedUnit)
        emit unitChanged();
}

void WeatherModel::setEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    Platform::userDefaults().setBool(enabledKey, enabled);
    if (!AppStoreOverride::isOverridden()) {
        if (enabled)
            startPollingIfPossible();
        else
            refreshTimer_.stop();
    }
    emit enabledChanged();
}

void WeatherModel::setFetchError(std::optional<QString> error)
{
    if (error == fetchError_)
        return;
    fetchError_ = std::move(error);
    emit fetchErrorChanged();
}

void WeatherModel::setManualCity(std::optional<QString> name, std::optional<ResolvedCity> city)
{
    if (name == manualCityName_ && city == manualCity_)
        return;
    manualCityName_ = std::move(name);
    manualCity_ = std::move(city);
    emit manualCityChanged();
}

void WeatherModel::setAuthorizationStatus(Authorization status)
{
    if (status == authorizationStatus_)
        return;
    authorizationStatus_ = status;
    emit authorizationChanged();
}

void WeatherModel::authorizationArrived(Authorization status)
{
    const bool wasAuthorized = isAuthorized();
    setAuthorizationStatus(status);
    if (!wasAuthorized && isAuthorized()) {
        ++sourceGeneration_; // a grant changes where "My Location" comes from
        if (!manualCityName_)
            startPollingIfPossible();
    }
}

bool WeatherModel::pollingBlockedByIsolation() const
{
    const bool sampleRun = showsSamples() && !Platform::process().arguments().contains(
                                                 QStringLiteral("--floating-selftest"));
    return AppStoreOverride::isOverridden() && !sampleRun;
}

void WeatherModel::startPollingIfPossible()
{
    if (pollingBlockedByIsolation())
        return;
    if (!enabled_)
        return;
    if (!manualCityName_ && !isAuthorized())
        return;
    refresh();
    refreshTimer_.start();
}

void WeatherModel::refreshTimerFired()
{
    refresh();
}

void WeatherModel::refresh(std::function<void()> done)
{
    const auto finish = [done] {
        if (done)
            done();
    };
    if (manualCity_) {
        refreshAt({manualCity_->latitude, manualCity_->longitude}, done);
        return;
    }
    QPointer<WeatherModel> self(this);
    if (manualCityName_) {
        const QString name = *manualCityName_;
        const quint64 generation = sourceGeneration_;
        fetcher_.geocode(name, [self, name, generation, done,
                                finish](const WeatherFetcher::GeocodeResult& result) {
            if (!self || generation != self->sourceGeneration_)
                return finish();
            if (const auto* failure = std::get_if<QString>(&result)) {
                self->setFetchError(QStringLiteral("Couldn't look up \"") + name +
                                    QStringLiteral("\": ") + *failure);
                return finish();
            }
            const auto& place = std::get<std::optional<WeatherFetcher::Place>>(result);
            if (!place) {
                self->setFetchError(QStringLiteral("Couldn't find a city named \"") + name +
                                    QStringLiteral("\"."));
                return finish();
            }
            self->refreshAt(place->location, done);
        });
        return;
    }
    const quint64 generation = sourceGeneration_;
    fetcher_.currentLocation(
        [self, generation, done, finish](std::optional<Platform::Coordinate> location) {
            if (!self || generation != self->sourceGeneration_)
                return finish();
            if (!location) {
                if (self->isAuthorized())
                    self->setFetchError(WeatherLocationText::failure(Authorization::authorized));
                return finish();
            }
            self->refreshAt(*location, done);
        });
}

void WeatherModel::beginRefresh()
{
    if (runningRefreshes_++ == 0)
        emit refreshingChanged();
}

void WeatherModel::endRefresh()
{
    if (--runningRefreshes_ == 0)
        emit refreshingChanged();
}

void WeatherModel::refreshAt(const Platform::Coordinate& location, std::function<void()> done)
{
    beginRefresh();
    const quint64 generation = sourceGeneration_;
    QPointer<WeatherModel> self(this);
    const auto finish = [self, done] {
        if (self)
            self->endRefresh();
        if (done)
            done();
    };

    if (showsSamples()) {
        // Development runs show sample weather named after the city, else "My Location".
        const QString name = manualCityName_.value_or(QStringLiteral("My Location"));
        const auto sample = WeatherSamples::forecast(name, forecastTimeZone_, now());
        OpenMeteoForecast::Forecast forecast{sample.snapshot, sample.daily, sample.hourly, {}};
        QTimer::singleShot(0, this, [self, generation, forecast, finish] {
            if (self && generation == self->sourceGeneration_) {
                self->setSnapshot(forecast.current);
                self->setDailyForecast(forecast.daily);
                self->setHourlyForecast(forecast.hourly);
                self->setFetchError(std::nullopt);
                self->save();
            }
            finish();
        });
        return;
    }

    fetcher_.fetch(location, [self, generation, location,
                              finish](const WeatherFetcher::FetchResult& result) {
        if (!self || generation != self->sourceGeneration_)
            return finish();
        if (const auto* failure = std::get_if<QString>(&result)) {
            self->setFetchError(QStringLiteral("Couldn't fetch weather: ") + *failure);
            return finish();
        }
        const auto& forecast = std::get<OpenMeteoForecast::Forecast>(result);
        if (self->manualCityName_) {
            self->publish(forecast, *self->manualCityName_);
            return finish();
        }
        // The place is named after the city it lies in, in that city's zone; without one it is
        // "My Location" in the zone the service worked out for the coordinates.
        self->fetcher_.reverseGeocode(location, [self, generation, forecast, finish](
                                                    std::optional<WeatherFetcher::Place> place) {
            if (!self || generation != self->sourceGeneration_)
                return finish();
            QString name = QStringLiteral("My Location");
            std::optional<QTimeZone> zone = knownZone(forecast.timeZoneIdentifier);
            if (place) {
                name = place->name;
                if (const auto placeZone = knownZone(place->timeZoneIdentifier))
                    zone = placeZone;
            }
            if (zone)
                self->setForecastTimeZone(*zone);
            self->publish(forecast, name);
            finish();
        });
    });
}

void WeatherModel::publish(const OpenMeteoForecast::Forecast& forecast, const QString& name)
{
    WeatherSnapshot snapshot = forecast.current;
    snapshot.locationName = name;
    setSnapshot(snapshot);
    setDailyForecast(forecast.daily);
    setHourlyForecast(forecast.hourly);
    setFetchError(std::nullopt);
    save();
}

void WeatherModel::useCity(const CitySearchKit::CitySuggestion& suggestion,
                           CitySearchKit::CitySearch& search, std::function<void(bool)> done)
{
    if (resolvingCities_++ == 0)
        emit resolvingChanged();
    QPointer<WeatherModel> self(this);
    const auto finish = [self, done](bool ok) {
        if (self && --self->resolvingCities_ == 0)
            emit self->resolvingChanged();
        if (done)
            done(ok);
    };
    search.resolve(suggestion, this,
                   [self, suggestion, finish](const CitySearchKit::CitySearch::Resolution& r) {
                       if (!self)
                           return finish(false);
                       if (!r.ok()) {
                           self->setFetchError(QStringLiteral("Couldn't look up ") +
                                               suggestion.fullName() + QStringLiteral(": ") +
                                               r.errorDescription);
                           return finish(false);
                       }
                       self->useCity(*r.city, [finish] { finish(true); });
                   });
}

void WeatherModel::useCity(const ResolvedCity& city, std::function<void()> done)
{
    ++sourceGeneration_;
    setFetchError(std::nullopt);
    setManualCity(city.name, city);
    if (const auto zone = knownZone(city.timeZoneIdentifier))
        setForecastTimeZone(*zone);
    save();
    QPointer<WeatherModel> self(this);
    refreshAt({city.latitude, city.longitude}, [self, done] {
        if (self)
            self->startPollingIfPossible();
        if (done)
            done();
    });
}

void WeatherModel::useMyLocation(std::function<void()> done)
{
    // The city stays until a location has come: a refusal or a failure only says so.
    askForLocation(true, std::move(done));
}

void WeatherModel::requestLocationAccess(std::function<void()> done)
{
    askForLocation(false, std::move(done));
}

void WeatherModel::askForLocation(bool reportRefusal, std::function<void()> done)
{
    QPointer<WeatherModel> self(this);
    fetcher_.requestAuthorizationIfNeeded([self, reportRefusal, done] {
        if (self) {
            self->setAuthorizationStatus(self->fetcher_.authorizationStatus());
            if (self->isAuthorized()) {
                self->switchToCurrentLocation(done);
                return;
            }
            if (reportRefusal)
                self->setFetchError(WeatherLocationText::failure(self->authorizationStatus_));
        }
        if (done)
            done();
    });
}

void WeatherModel::switchToCurrentLocation(std::function<void()> done)
{
    if (!manualCityName_ && !manualCity_) {
        startPollingIfPossible();
        if (done)
            done();
        return;
    }
    QPointer<WeatherModel> self(this);
    const quint64 generation = sourceGeneration_;
    fetcher_.currentLocation([self, generation, done](std::optional<Platform::Coordinate> at) {
        const auto finish = [done] {
            if (done)
                done();
        };
        if (!self || generation != self->sourceGeneration_)
            return finish();
        if (!at) {
            self->setFetchError(WeatherLocationText::failure(Authorization::authorized));
            return finish();
        }
        ++self->sourceGeneration_;
        self->setManualCity(std::nullopt, std::nullopt);
        self->save();
        self->refreshAt(*at, [self, finish] {
            if (self)
                self->startPollingIfPossible();
            finish();
        });
    });
}

void WeatherModel::selectDay(const DailyForecastDay& day)
{
    setSelectedDay(day);
    setDisplayMode(DisplayMode::hourly);
}

void WeatherModel::returnToToday()
{
    setSelectedDay(std::nullopt);
    setDisplayMode(DisplayMode::daily);
}

QList<WeatherModel::HourlyRow> WeatherModel::hourlyRows() const
{
    if (!selectedDay_)
        return WeatherDayFormatting::rowsForToday(hourlyForecast_, forecastTimeZone_, now());
    QList<HourlyRow> rows;
    for (const auto& hour :
         WeatherDayFormatting::hours(selectedDay_->date, hourlyForecast_, forecastTimeZone_))
        rows.append(HourlyRow::makeHour(hour));
    return rows;
}

void WeatherModel::setForTesting(const WeatherSnapshot& snapshot,
                                 const QList<DailyForecastDay>& daily,
                                 const QList<HourlyForecastHour>& hourly, const QTimeZone& zone)
{
    setSnapshot(snapshot);
    setDailyForecast(daily);
    setHourlyForecast(hourly);
    setForecastTimeZone(zone);
}

void WeatherModel::save()
{
    WeatherCache cache;
    cache.snapshot = snapshot_;
    cache.dailyForecast = dailyForecast_;
    cache.hourlyForecast = hourlyForecast_;
    // Only a unit the user chose is kept: the locale's default is worked out at each start.
    cache.unit = chosenUnit_;
    cache.unitChosen = chosenUnit_.has_value();
    cache.manualCityName = manualCityName_;
    cache.forecastTimeZoneIdentifier = QString::fromUtf8(forecastTimeZone_.id());
    cache.manualCity = manualCity_;
    WeatherStore::save(cache);
}
