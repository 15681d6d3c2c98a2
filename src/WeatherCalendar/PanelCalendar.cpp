#include "WeatherCalendar/PanelCalendar.h"

#include "CalendarKit/DayBounds.h"

#include <optional>

namespace PanelCalendar {

QDate dateIn(const QDateTime& instant, const QTimeZone& zone)
{
    if (!instant.isValid())
        return {};
    return instant.toTimeZone(zone).date();
}

QDateTime dayStart(const QDate& day, const QTimeZone& zone)
{
    if (!day.isValid())
        return {};
    return CalendarKit::firstInstantOfDay(day, zone);
}

QDateTime startOfDay(const QDateTime& instant, const QTimeZone& zone)
{
    return dayStart(dateIn(instant, zone), zone);
}

namespace {
// The wall clock `time` on `day`; a time that the clocks skip becomes the first one after it.
QDateTime wallClock(const QDate& day, const QTime& time, const QTimeZone& zone)
{
    if (!day.isValid())
        return {};
    QDateTime result(day, time, zone);
    if (result.isValid())
        return result;
    return dayStart(day, zone);
}
} // namespace

QDateTime addDays(const QDateTime& instant, qint64 days, const QTimeZone& zone)
{
    if (!instant.isValid())
        return {};
    const QDateTime local = instant.toTimeZone(zone);
    return wallClock(local.date().addDays(days), local.time(), zone);
}

QDateTime addMonths(const QDateTime& instant, int months, const QTimeZone& zone)
{
    if (!instant.isValid())
        return {};
    const QDateTime local = instant.toTimeZone(zone);
    return wallClock(local.date().addMonths(months), local.time(), zone);
}

QDateTime startOfMonth(const QDateTime& instant, const QTimeZone& zone)
{
    const QDate day = dateIn(instant, zone);
    if (!day.isValid())
        return {};
    return dayStart(QDate(day.year(), day.month(), 1), zone);
}

int offsetAt(const QTimeZone& zone, const QDateTime& instant)
{
    return zone.offsetFromUtc(instant);
}

} // namespace PanelCalendar

namespace PanelCalendar {

QDateTime fromWallClock(const QDate& day, const QTime& time, const QTimeZone& zone)
{
    if (!day.isValid() || !time.isValid())
        return {};
    const QDateTime wall(day, time, Qt::UTC);
    const int before = zone.offsetFromUtc(wall.addSecs(-86400));
    const int after = zone.offsetFromUtc(wall.addSecs(86400));
    const int here = zone.offsetFromUtc(wall);
    std::optional<QDateTime> best;
    for (int offset : {before, here, after}) {
        const QDateTime candidate = wall.addSecs(-offset);
        const QDateTime local = candidate.toTimeZone(zone);
        if (local.date() == day && local.time() == time && (!best || candidate < *best))
            best = candidate;
    }
    if (best)
        return best->toTimeZone(zone);
    // Skipped: read with the offset before the jump, which lands as far past it as the clocks
    // moved.
    return wall.addSecs(-before).toTimeZone(zone);
}

} // namespace PanelCalendar
