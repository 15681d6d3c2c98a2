#include "CalendarKit/DayBounds.h"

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

} // namespace CalendarKit
