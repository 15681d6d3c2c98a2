#pragma once

#include "CalendarKit/CalendarEvent.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QTimeZone>

#include <array>
#include <optional>

namespace CalendarKit {

// The sections of the upcoming list, in this order.
enum class UpcomingSection {
    today,
    tomorrow,
    thisWeek,
    later,
};

namespace UpcomingSections {
const std::array<UpcomingSection, 4>& all();
QString rawValue(UpcomingSection section); // "today", "tomorrow", "thisWeek", "later"
QString title(UpcomingSection section);    // "Today", "Tomorrow", "This Week", "Later"
std::optional<UpcomingSection> fromRawValue(const QString& raw);
} // namespace UpcomingSections

// One section of the grouping with its events, by start.
struct UpcomingGroup {
    UpcomingSection section = UpcomingSection::today;
    QList<CalendarEvent> events;
    friend bool operator==(const UpcomingGroup&, const UpcomingGroup&) = default;
};

// Splitting upcoming events into Today, Tomorrow, This Week and Later; the next event; one
// day's events; and the events of the calendars the user has switched on. The calendar model
// filters with `filter` and the list panel's day agenda lists a day with `events`. Days are
// days of the time zone passed in.
namespace UpcomingGrouping {

// Each event by its start alone: before tomorrow (earlier days included) in Today, then
// Tomorrow, then This Week (the five days after tomorrow), then Later; events by start within
// a section (stably); only sections that received events, in section order.
QList<UpcomingGroup> group(const QList<CalendarEvent>& events, const QDateTime& referenceDate,
                           const QTimeZone& timeZone);

// Of the events that end after `date` (one under way counts), the earliest start; the first of
// equal starts. Absent when none.
std::optional<CalendarEvent> next(const QList<CalendarEvent>& events, const QDateTime& date);

// The events that belong to the day of `date` (`touchesDay`: one that began on an earlier day
// and runs into this one is included), by start (stably).
QList<CalendarEvent> events(const QDateTime& date, const QList<CalendarEvent>& events,
                            const QTimeZone& timeZone);

// The events whose calendar is in the set, in input order.
QList<CalendarEvent> filter(const QList<CalendarEvent>& events,
                            const QSet<QString>& enabledCalendarIDs);

} // namespace UpcomingGrouping
} // namespace CalendarKit
