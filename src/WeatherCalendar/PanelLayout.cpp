#include "WeatherCalendar/PanelLayout.h"

#include "Calendar/CalendarModel.h"
#include "ChronoKit/DateSkeleton.h"
#include "WeatherCalendar/PanelCalendar.h"

#include <algorithm>
#include <cmath>

using CalendarKit::CalendarEvent;

namespace WCLayout {

Segment segment(const QDateTime& start, const QDateTime& end, const QDateTime& hourStart,
                const QDateTime& windowStart, const QDateTime& windowEnd)
{
    const QDateTime from = std::max({start, hourStart, windowStart});
    const QDateTime to = std::min({end, hourStart.addSecs(3600), windowEnd});
    return {double(hourStart.msecsTo(from)) / 3600000.0 * hourWidth,
            double(hourStart.msecsTo(to)) / 3600000.0 * hourWidth};
}

qint64 fitting(qint64 count, double length, double gap, double available)
{
    const double n = std::trunc((available + gap) / (length + gap));
    return std::max<qint64>(1, std::min<qint64>(count, qint64(n)));
}

bool isTimedEvent(const CalendarKit::CalendarEvent& event)
{
    return !event.isAllDay && event.start.secsTo(event.end) < 86400;
}
} // namespace WCLayout

namespace EventChipTest {

QString timeText(const QDateTime& instant, const QTimeZone& zone)
{
    const int minute = instant.toTimeZone(zone).time().minute();
    return ChronoKit::format(
        instant, zone, minute == 0 ? ChronoKit::Skeleton::hour : ChronoKit::Skeleton::hourMinute);
}

QString timeText(const QDateTime& instant)
{
    return timeText(instant, WeatherCalendarState::shared().zone());
}

std::optional<QString> durationText(const CalendarEvent& event)
{
    const qint64 m = event.start.secsTo(event.end) / 60;
    if (m < 1)
        return std::nullopt;
    if (m < 60)
        return QString::number(m) + QLatin1Char('m');
    if (m % 60 == 0)
        return QString::number(m / 60) + QLatin1Char('h');
    return QString::number(m / 60) + QStringLiteral("h ") + QString::number(m % 60) +
           QLatin1Char('m');
}

} // namespace EventChipTest

namespace DayStrip {

BandLanes bandLanes(const QList<CalendarEvent>& candidates, const IntRange& window,
                    const std::function<IntRange(const CalendarEvent&)>& dayRange)
{
    QList<BandEvent> bands;
    for (const auto& event : candidates) {
        if (!event.isAllDay && event.start.secsTo(event.end) < 86400)
            continue;
        const bool seen = std::any_of(bands.begin(), bands.end(), [&](const BandEvent& b) {
            return b.event.id == event.id && b.event.start == event.start;
        });
        if (seen)
            continue;
        const IntRange days = dayRange(event);
        if (days.lower <= window.upper && days.upper >= window.lower)
            bands << BandEvent{event, days};
    }
    std::stable_sort(bands.begin(), bands.end(), [](const BandEvent& a, const BandEvent& b) {
        if (a.days.lower != b.days.lower)
            return a.days.lower < b.days.lower;
        return a.days.upper < b.days.upper;
    });
    BandLanes lanes;
    for (const auto& band : bands) {
        auto lane = std::find_if(lanes.begin(), lanes.end(), [&](const QList<BandEvent>& l) {
            return l.last().days.upper < band.days.lower;
        });
        if (lane == lanes.end())
            lanes << QList<BandEvent>{band};
        else
            lane->append(band);
    }
    return lanes;
}

BandLanes bandLanes(WeatherCalendarState& state, CalendarModel& model)
{
    if (!model.accessGranted())
        return {};
    const QTimeZone zone = state.zone();
    // Only the long events are copied out of the cached month lists: copying whole months
    // was most of an evaluation's cost.
    QList<CalendarEvent> candidates;
    for (int m = -2; m <= 2; ++m) {
        const QDateTime date = PanelCalendar::addMonths(state.selectedDate(), m, zone);
        if (!date.isValid())
            continue;
        const QList<CalendarEvent> month = model.eventsInMonth(date, zone);
        for (const auto& event : month) {
            if (event.isAllDay || event.start.secsTo(event.end) >= 86400)
                candidates << event;
        }
    }
    const WeatherCalendarState::DayRuler ruler = state.dayRuler();
    return bandLanes(candidates, state.dailyWindow(),
                     [&](const CalendarEvent& e) { return ruler.range(e); });
}

qint64 visibleColumns(double maxLength, qint64 dailyCount)
{
    const double available = std::max(maxLength - 180 - 56 - 28, columnWidth);
    const qint64 fit = qint64(std::trunc((available + columnGap) / pitch));
    return std::max<qint64>(1, std::min(dailyCount, fit));
}

double length(qint64 visible)
{
    return double(visible) * columnWidth + double(visible - 1) * columnGap;
}

IntRange window(double x, double w)
{
    const qint64 count = lastOffset - firstOffset;
    const qint64 first = std::clamp<qint64>(qint64(std::floor((x + 1) / pitch)), 0, count);
    const qint64 last =
        std::min<qint64>(qint64(std::floor((x + w - 2 * inset - 1) / pitch)), count);
    return {first + firstOffset, std::max(first, last) + firstOffset};
}

qint64 pageTarget(const IntRange& window, int step, qint64 visible)
{
    return std::max<qint64>(firstOffset,
                            std::min<qint64>(window.lower + step * visible, 366 - visible));
}

qint64 revealTarget(qint64 d, qint64 visible)
{
    if (d < 0)
        return d;
    if (d < visible)
        return 0;
    return d - visible + 1;
}

double anchor(double length)
{
    const double divisor = length + 2 * inset - columnWidth;
    return divisor < 1 ? inset : inset / divisor;
}

} // namespace DayStrip

namespace TimelineLayout {

bool touches(const CalendarEvent& event, const QDateTime& hourStart)
{
    const QDateTime effectiveEnd = std::max(event.end, event.start.addSecs(shortest));
    return event.start < hourStart.addSecs(3600) && effectiveEnd > hourStart;
}

Segment segment(const CalendarEvent& event, const QDateTime& hourStart, qint64 column,
                const QDateTime& windowStart, const QDateTime& windowEnd, bool lastColumn,
                const IntRange& inView)
{
    Segment s;
    const QDateTime hourEnd = hourStart.addSecs(3600);
    const QDateTime effectiveEnd = std::max(event.end, event.start.addSecs(shortest));
    const QDateTime drawnStart = std::max({event.start, hourStart, windowStart});
    const QDateTime drawnEnd = std::min({effectiveEnd, hourEnd, windowEnd});
    auto points = [&](const QDateTime& t) {
        return double(hourStart.msecsTo(t)) / 3600000.0 * columnWidth;
    };
    s.x0 = points(drawnStart);
    s.width = points(drawnEnd) - s.x0;
    if (effectiveEnd > hourEnd && !lastColumn)
        s.width += pitch - columnWidth;
    s.startsHere = event.start >= hourStart && event.start < hourEnd && event.start >= windowStart;
    s.endsHere = effectiveEnd <= hourEnd && effectiveEnd <= windowEnd;
    s.cutBefore = (column == inView.lower && event.start < hourStart) ||
                  (column == 0 && event.start < windowStart);
    s.showsTitle = s.startsHere || s.cutBefore;
    s.cutAfter = (column == inView.upper || lastColumn) && effectiveEnd > hourEnd;
    const QDateTime spanEnd =
        std::min({hourStart.addSecs((inView.upper - column + 1) * 3600), windowEnd, effectiveEnd});
    s.labelWidth = std::max(std::max(s.width, 6.0),
                            double(drawnStart.msecsTo(spanEnd)) / 3600000.0 * pitch - 8) -
                   6;
    return s;
}

qint64 visibleColumns(double maxLength, qint64 slotCount)
{
    const double available = std::max(maxLength - 180 - 56 - 28, 112.0);
    const qint64 m = slotCount > 0 ? std::min<qint64>(slotCount, 8) : 1;
    return std::max<qint64>(1, std::min<qint64>(m, qint64(std::floor((available + 8) / pitch))));
}

qsizetype slotHolding(const QList<QDateTime>& hours, const QDateTime& moment)
{
    if (hours.isEmpty() || moment < hours.first() || moment >= hours.last().addSecs(3600))
        return -1;
    qsizetype index = 0;
    while (index + 1 < hours.size() && hours.at(index + 1) <= moment)
        ++index;
    return index;
}

double width(qint64 visible)
{
    return double(visible) * columnWidth + double(visible - 1) * (pitch - columnWidth);
}

IntRange window(double x, double w, qint64 count)
{
    const qint64 first = qint64(std::floor((x + 1) / pitch));
    const qint64 last = qint64(std::floor((x + w - 2 * inset - 1) / pitch));
    const qint64 top = std::max<qint64>(count - 1, 0);
    const qint64 lower = std::max<qint64>(0, std::min(top, first));
    const qint64 upper = std::max(lower, std::min(top, last));
    return {lower, upper};
}

double anchor(double timelineWidth)
{
    return inset / std::max(timelineWidth + 2 * inset - columnWidth, 1.0);
}

} // namespace TimelineLayout
