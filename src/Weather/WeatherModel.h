#pragma once

#include "CitySearchKit/CitySearch.h"
#include "Platform/Location.h"
#include "Weather/WeatherFetcher.h"
#include "WeatherForecastKit/WeatherDayFormatting.h"
#include "WeatherForecastKit/WeatherForecast.h"

#include <QObject>
#include <QTimeZone>
#include <QTimer>

#include <functional>
#include <optional>

// The app's one weather state and its refresh pipeline: the conditions and the daily and
// hourly forecast of one place (the computer's location or a city the user picked), the
// place's zone, the unit, the module switch and what the views show meanwhile (refreshing,
// resolving a city, the last failure, the picked day, daily or hourly). While the module is on
// and a location source is usable it refreshes at once and then every hour. Results and
// choices live in "Weather.json", the switch under "weather.enabled". A refresh begun before
// the location source changed (a city picked, My Location chosen, access granted) is dropped
// unpublished and unsaved when it ends. Built once by the app model; the list panel, the city
// picker and the settings pane read it and act through its operations. Main thread only.
class WeatherModel final : public QObject {
    Q_OBJECT
public:
    using WeatherSnapshot = WeatherForecastKit::WeatherSnapshot;
    using DailyForecastDay = WeatherForecastKit::DailyForecastDay;
    using HourlyForecastHour = WeatherForecastKit::HourlyForecastHour;
    using TemperatureUnit = WeatherForecastKit::TemperatureUnit;
    using DisplayMode = WeatherForecastKit::WeatherForecastDisplayMode;
    using HourlyRow = WeatherForecastKit::WeatherDayFormatting::HourlyRow;
    using ResolvedCity = CitySearchKit::ResolvedCity;
    using Authorization = Platform::LocationAuthorization;

    static inline const QString enabledKey = QStringLiteral("weather.enabled");
    static constexpr int refreshIntervalMilliseconds = 3600 * 1000;

    explicit WeatherModel(QObject* parent = nullptr);
    ~WeatherModel() override;

    const std::optional<WeatherSnapshot>& snapshot() const { return snapshot_; }
    const QList<DailyForecastDay>& dailyForecast() const { return dailyForecast_; }
    const QList<HourlyForecastHour>& hourlyForecast() const { return hourlyForecast_; }
    const QTimeZone& forecastTimeZone() const { return forecastTimeZone_; }
    const std::optional<QString>& fetchError() const { return fetchError_; }
    bool isRefreshing() const { return runningRefreshes_ > 0; }
    const std::optional<DailyForecastDay>& selectedDay() const { return selectedDay_; }
    DisplayMode displayMode() const { return displayMode_; }
    Authorization authorizationStatus() const { return authorizationStatus_; }
    bool isAuthorized() const { return authorizationStatus_ == Authorization::authorized; }
    bool isResolvingCity() const { return resolvingCities_ > 0; }
    TemperatureUnit unit() const { return unit_; }
    const std::optional<QString>& manualCityName() const { return manualCityName_; }
    const std::optional<ResolvedCity>& manualCity() const { return manualCity_; }
    bool isEnabled() const { return enabled_; }

    // The manual city's display name, else its name.
    std::optional<QString> manualCityDisplayName() const;
    // No conditions, no access and no city: the views ask for a location.
    bool needsLocation() const;
    bool isPolling() const { return refreshTimer_.isActive(); }

    void setSnapshot(std::optional<WeatherSnapshot> snapshot);
    void setDailyForecast(QList<DailyForecastDay> days);
    void setHourlyForecast(QList<HourlyForecastHour> hours);
    void setForecastTimeZone(const QTimeZone& zone);
    void setSelectedDay(std::optional<DailyForecastDay> day);
    void setDisplayMode(DisplayMode mode);
    // Every assignment saves, an equal one too.
    void setUnit(TemperatureUnit unit);
    // Writes the switch and starts or stops polling, only on a change.
    void setEnabled(bool enabled);

    // Finds the location from the current source and refreshes there; `done` when it ended.
    void refresh(std::function<void()> done = {});
    // Resolves a suggestion through the search that made it and uses the city; `done` with
    // whether it was resolved.
    void useCity(const CitySearchKit::CitySuggestion& suggestion, CitySearchKit::CitySearch& search,
                 std::function<void(bool)> done = {});
    // Makes the city the manual city, saves, fetches its weather, starts polling.
    void useCity(const ResolvedCity& city, std::function<void()> done = {});
    // Asks for location access if needed, then the location; once one came the manual city
    // is dropped, saved and the weather refreshed there. A refusal or no location keeps the
    // city and sets the failure text.
    void useMyLocation(std::function<void()> done = {});
    // Asks for location permission if needed; once authorized, the current location is used
    // (a manual city gives way only when a location came).
    void requestLocationAccess(std::function<void()> done = {});
    // An immediate refresh and the hourly timer, when allowed.
    void startPollingIfPossible();
    void selectDay(const DailyForecastDay& day);
    void returnToToday();
    QList<HourlyRow> hourlyRows() const;

    // For the self-check modes: no save.
    void setForTesting(const WeatherSnapshot& snapshot, const QList<DailyForecastDay>& daily,
                       const QList<HourlyForecastHour>& hourly, const QTimeZone& zone);
    // The hourly timer's firing, as the tests drive it.
    void refreshTimerFired();
    // Runs the refresh of a location now (the sample or the service's path).
    void refreshAt(const Platform::Coordinate& location, std::function<void()> done = {});

    WeatherFetcher& fetcher() { return fetcher_; }

signals:
    void snapshotChanged();
    void forecastChanged();
    void fetchErrorChanged();
    void refreshingChanged();
    void selectionChanged(); // the picked day or the display mode
    void authorizationChanged();
    void resolvingChanged();
    void unitChanged();
    void manualCityChanged();
    void enabledChanged();
    // Any of the above.
    void changed();

private:
    void authorizationArrived(Authorization status);
    // Asks for the permission if needed; once authorized, switches to the current location.
    void askForLocation(bool reportRefusal, std::function<void()> done);
    // A manual city gives way only once a location came.
    void switchToCurrentLocation(std::function<void()> done);
    void setFetchError(std::optional<QString> error);
    void setManualCity(std::optional<QString> name, std::optional<ResolvedCity> city);
    void setAuthorizationStatus(Authorization status);
    void publish(const WeatherForecastKit::OpenMeteoForecast::Forecast& forecast,
                 const QString& name);
    void beginRefresh();
    void endRefresh();
    bool pollingBlockedByIsolation() const;
    void save();
    QDateTime now() const;

    WeatherFetcher fetcher_;
    QTimer refreshTimer_;
    std::optional<WeatherSnapshot> snapshot_;
    QList<DailyForecastDay> dailyForecast_;
    QList<HourlyForecastHour> hourlyForecast_;
    QTimeZone forecastTimeZone_;
    std::optional<QString> fetchError_;
    int runningRefreshes_ = 0;
    std::optional<DailyForecastDay> selectedDay_;
    DisplayMode displayMode_ = DisplayMode::daily;
    Authorization authorizationStatus_ = Authorization::notDetermined;
    int resolvingCities_ = 0;
    TemperatureUnit unit_ = TemperatureUnit::fahrenheit;
    // The unit the user chose (and the file keeps); none while the locale's default applies.
    std::optional<TemperatureUnit> chosenUnit_;
    std::optional<QString> manualCityName_;
    std::optional<ResolvedCity> manualCity_;
    bool enabled_ = true;
    // Bumped by each change of the location source; a refresh of an older one is dropped.
    quint64 sourceGeneration_ = 0;
};
