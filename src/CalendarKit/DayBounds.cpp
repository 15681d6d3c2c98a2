#include "CalendarKit/DayBounds.h"

#include <algorithm>

namespace CalendarKit {

QDateTime firstInstantOfDay(const QDate& day, const QTimeZone& timeZone)
{
    const QDateTime start = day.startOfDay(timeZone);
    if (!start.isValid())
        return start;
    // Clocks go back by at most a few hours, on a quarter-hour: walk back over the repeated
    // span while the clocks still read the same day.
    QDateTime first = start;
    for (int back = 15 * 60; back <= 3 * 3600; back += 15 * 60) {
        const QDateTime earlier = start.addSecs(-back);
        if (earlier.toTimeZone(timeZone).date() != day)
            break;
        first = earlier;
    }
    return first;
}

bool touchesDay(const CalendarEvent& event, const QDate& day, const QTimeZone& timeZone)
{
    return DayTouch(day, timeZone)(event);
}

DayTouch::DayTouch(const QDate& day, const QTimeZone& timeZone) : day_(day), zone_(timeZone)
{
    if (day.isValid()) {
        start_ = firstInstantOfDay(day, timeZone);
        end_ = firstInstantOfDay(day.addDays(1), timeZone);
    }
}

bool DayTouch::operator()(const CalendarEvent& event) const
{
    if (!day_.isValid() || !event.start.isValid())
        return false;
    if (event.isAllDay) {
        const QDate first = event.start.toTimeZone(zone_).date();
        QDate last = first;
        if (event.end.isValid() && event.end > event.start)
            last = std::max(first, event.end.addSecs(-1).toTimeZone(zone_).date());
        return first <= day_ && day_ <= last;
    }
    if (!start_.isValid() || !end_.isValid())
        return event.start.toTimeZone(zone_).date() == day_;
    if (!event.end.isValid() || event.end <= event.start)
        return event.start >= start_ && event.start < end_;
    return event.start < end_ && event.end > start_;
}

} // namespace CalendarKit
