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
    if (!day.isValid() || !event.start.isValid())
        return false;
    const QDate first = event.start.toTimeZone(timeZone).date();
    if (event.isAllDay) {
        QDate last = first;
        if (event.end.isValid() && event.end > event.start)
            last = std::max(first, event.end.addSecs(-1).toTimeZone(timeZone).date());
        return first <= day && day <= last;
    }
    const QDateTime dayStart = firstInstantOfDay(day, timeZone);
    const QDateTime dayEnd = firstInstantOfDay(day.addDays(1), timeZone);
    if (!dayStart.isValid() || !dayEnd.isValid())
        return first == day;
    if (!event.end.isValid() || event.end <= event.start)
        return event.start >= dayStart && event.start < dayEnd;
    return event.start < dayEnd && event.end > dayStart;
}

} // namespace CalendarKit
