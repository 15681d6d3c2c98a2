#include "WeatherCalendar/WeatherCalendarStateHost.h"

std::optional<QString>
WeatherCalendarStateHost::eventFilePath(const CalendarKit::CalendarEvent&) const
{
    return std::nullopt;
}
