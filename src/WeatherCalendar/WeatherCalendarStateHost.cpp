#include "WeatherCalendar/WeatherCalendarStateHost.h"

#include <utility>

namespace {
std::shared_ptr<WeatherCalendarStateHost>& installedHost()
{
    static std::shared_ptr<WeatherCalendarStateHost> host;
    return host;
}
} // namespace

std::optional<QString>
WeatherCalendarStateHost::eventFilePath(const CalendarKit::CalendarEvent&) const
{
    return std::nullopt;
}

WeatherCalendarStateHost& WeatherCalendarStateHost::current()
{
    static WeatherCalendarStateHost fallback;
    const auto& host = installedHost();
    return host ? *host : fallback;
}

void WeatherCalendarStateHost::install(std::shared_ptr<WeatherCalendarStateHost> host)
{
    installedHost() = std::move(host);
}
