#pragma once

#include "CalendarKit/CalendarEvent.h"

#include <QDateTime>
#include <QList>
#include <QTimeZone>

#include <optional>

namespace CalendarKit {

// Lays the timed events of one day out on an hourly timeline: the start of every hour of the
// day (23 or 25 on a day the clocks change), each event's position in hour units, a lane per
// event so that overlapping events sit side by side, and the hour to show first. Used by the
// calendar list panel and the weather-and-calendar panel's timeline. Days are days of the time
// zone passed in.
namespace HourlyEventLayout {

// Seconds. A shorter event is laid out as if it lasted this long from its start.
inline constexpr qint64 shortestDuration = 1800;

struct Placement {
    CalendarEvent event;
    int lane = 0;              // 0-based; events in different lanes may overlap
    double start = 0;          // position of the start, in hour units
    double end = 0;            // position of the layout end, in hour units
    bool startsBefore = false; // starts before the first hour of the day
    bool endsAfter = false;    // the layout end lies after the end of the last hour
    friend bool operator==(const Placement&, const Placement&) = default;
};

// The start of each hour of the day that holds `date`, in `timeZone`; at most 26 entries,
// empty when the day cannot be formed.
QList<QDateTime> hourStarts(const QDateTime& date, const QTimeZone& timeZone);

// The index of the hour that holds `date` (the last hour runs 3600 s); absent outside the day.
std::optional<int> hourIndex(const QDateTime& date, const QList<QDateTime>& hourStarts);

// Hour units from the first hour: 0 at or before the day, the number of hours at or after its
// end; an hour of any length counts as one unit.
double position(const QDateTime& date, const QList<QDateTime>& hourStarts);

// Not all-day and shorter than 86400 s.
bool isTimed(const CalendarEvent& event);

// The timed events that touch the day, sorted by start and then by their own end (stably),
// each in the lowest free lane (first fit over the whole day).
QList<Placement> place(const QList<CalendarEvent>& events, const QList<QDateTime>& hourStarts);

// The hour of `now` when it lies in the day; else the hour of the earliest timed event (or of
// the day's first hour when that event starts earlier); else 8, or the last hour on a day
// with fewer than nine.
int openingIndex(const QList<QDateTime>& hourStarts, const QList<CalendarEvent>& events,
                 const QDateTime& now);

} // namespace HourlyEventLayout
} // namespace CalendarKit
