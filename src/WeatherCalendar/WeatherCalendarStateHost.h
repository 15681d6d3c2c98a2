#pragma once

#include "AppSupport/Installed.h"
#include "CalendarKit/CalendarEvent.h"

#include <QString>

#include <memory>
#include <optional>

// What the weather-and-calendar state asks of the app around it: where an event's own file is.
// By itself it knows no files, and an event opens by its link; the app's wiring installs the
// calendar model's answer, and a test its fakes. Main thread only.
class WeatherCalendarStateHost : public Installed<WeatherCalendarStateHost> {
public:
    virtual ~WeatherCalendarStateHost() = default;

    virtual std::optional<QString> eventFilePath(const CalendarKit::CalendarEvent& event) const;
};
