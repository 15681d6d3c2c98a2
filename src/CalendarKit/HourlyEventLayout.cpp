#include "CalendarKit/HourlyEventLayout.h"

#include "CalendarKit/DayBounds.h"

#include <algorithm>

namespace CalendarKit::HourlyEventLayout {

namespace {

QDateTime hourEnd(const QList<QDateTime>& hours, qsizetype index)
{
    return index + 1 < hours.size() ? hours.at(index + 1) : hours.at(index).addSecs(3600);
}

QDateTime layoutEnd(const CalendarEvent& event)
{
    return std::max(event.end, event.start.addSecs(shortestDuration));
}

} // namespace

QList<QDateTime> hourStarts(const QDateTime& date, const QTimeZone& timeZone)
{
    const QDate day = date.toTimeZone(timeZone).date();
    const QDateTime dayStart = firstInstantOfDay(day, timeZone);
    const QDateTime dayEnd = firstInstantOfDay(day.addDays(1), timeZone);
    if (!dayStart.isValid() || !dayEnd.isValid() || !(dayEnd > dayStart))
        return {};
    // An hour starts where the clocks read hh:00, so a day where they move by half an hour
    // never shows "01:30". Offsets are whole quarter-hours: stepping a quarter-hour at a time
    // from the day's first instant meets every such reading, a repeated one twice.
    QList<QDateTime> hours{dayStart};
    for (QDateTime t = dayStart.addSecs(15 * 60); t < dayEnd && hours.size() < 26;
         t = t.addSecs(15 * 60)) {
        const QDateTime local = t.toTimeZone(timeZone);
        if (local.time().minute() == 0 && local.time().second() == 0)
            hours.append(local);
    }
    return hours;
}

std::optional<int> hourIndex(const QDateTime& date, const QList<QDateTime>& hours)
{
    if (hours.isEmpty() || date < hours.front())
        return std::nullopt;
    qsizetype index = 0;
    for (qsizetype i = 0; i < hours.size(); ++i) {
        if (hours.at(i) <= date)
            index = i;
    }
    if (date < hourEnd(hours, index))
        return static_cast<int>(index);
    return std::nullopt;
}

double position(const QDateTime& date, const QList<QDateTime>& hours)
{
    if (hours.isEmpty() || date <= hours.front())
        return 0;
    if (date >= hours.back().addSecs(3600))
        return static_cast<double>(hours.size());
    const int index = hourIndex(date, hours).value_or(0);
    const QDateTime& start = hours.at(index);
    const qint64 length = std::max<qint64>(start.msecsTo(hourEnd(hours, index)), 1000);
    return index + static_cast<double>(start.msecsTo(date)) / static_cast<double>(length);
}

bool isTimed(const CalendarEvent& event)
{
    return !event.isAllDay && event.start.msecsTo(event.end) < 86400LL * 1000;
}

QList<Placement> place(const QList<CalendarEvent>& events, const QList<QDateTime>& hours)
{
    if (hours.isEmpty())
        return {};
    const QDateTime dayStart = hours.front();
    const QDateTime dayEnd = hours.back().addSecs(3600);

    QList<CalendarEvent> kept;
    for (const CalendarEvent& event : events) {
        if (isTimed(event) && layoutEnd(event) > dayStart && event.start < dayEnd)
            kept.append(event);
    }
    std::stable_sort(kept.begin(), kept.end(), [](const CalendarEvent& a, const CalendarEvent& b) {
        if (a.start != b.start)
            return a.start < b.start;
        return a.end < b.end;
    });

    QList<QDateTime> laneEnds;
    QList<Placement> placements;
    placements.reserve(kept.size());
    for (const CalendarEvent& event : kept) {
        const QDateTime end = layoutEnd(event);
        int lane = -1;
        for (qsizetype i = 0; i < laneEnds.size(); ++i) {
            if (laneEnds.at(i) <= event.start) {
                lane = static_cast<int>(i);
                break;
            }
        }
        if (lane < 0) {
            lane = static_cast<int>(laneEnds.size());
            laneEnds.append(end);
        } else {
            laneEnds[lane] = end;
        }
        placements.append(Placement{event, lane, position(event.start, hours), position(end, hours),
                                    event.start<dayStart, end> dayEnd});
    }
    return placements;
}

int openingIndex(const QList<QDateTime>& hours, const QList<CalendarEvent>& events,
                 const QDateTime& now)
{
    if (const auto index = hourIndex(now, hours))
        return *index;
    std::optional<QDateTime> earliest;
    for (const CalendarEvent& event : events) {
        if (isTimed(event) && (!earliest || event.start < *earliest))
            earliest = event.start;
    }
    if (earliest) {
        const QDateTime anchor = hours.isEmpty() ? *earliest : std::max(*earliest, hours.front());
        if (const auto index = hourIndex(anchor, hours))
            return *index;
    }
    if (hours.isEmpty())
        return 0;
    return std::min(8, static_cast<int>(hours.size()) - 1);
}

} // namespace CalendarKit::HourlyEventLayout
