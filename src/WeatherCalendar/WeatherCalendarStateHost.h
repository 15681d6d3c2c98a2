#pragma once

#include "AppSupport/Installed.h"
#include "CalendarKit/CalendarEvent.h"

#include <QString>
#include <QTimeZone>

#include <memory>
#include <optional>
#include <utility>

// What the weather-and-calendar state asks of the app around it: where an event's own file is.
// By itself it knows no files, and an event opens by its link; the app's wiring installs the
// calendar model's answer, and a test its fakes. Main thread only.
class WeatherCalendarStateHost : public Installed<WeatherCalendarStateHost> {
public:
    virtual ~WeatherCalendarStateHost() = default;

    virtual std::optional<QString> eventFilePath(const CalendarKit::CalendarEvent& event) const;
};

// The computer's own zone (My Time), which every date of the panel's My Time is computed in. By
// default the system's; a test installs a `FixedWeatherCalendarUserZone` to pin it before it
// makes the state. Main thread only.
class WeatherCalendarUserZone : public Installed<WeatherCalendarUserZone> {
public:
    virtual ~WeatherCalendarUserZone() = default;
    virtual QTimeZone zone() const { return QTimeZone::systemTimeZone(); }
};

class FixedWeatherCalendarUserZone final : public WeatherCalendarUserZone {
public:
    explicit FixedWeatherCalendarUserZone(QTimeZone zone) : zone_(std::move(zone)) {}
    QTimeZone zone() const override { return zone_; }

private:
    QTimeZone zone_;
};
