#pragma once

#include "WorldClockKit/WorldClockZone.h"

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTimeZone>

#include <optional>

namespace WorldClockKit {

// The texts the world-clock views show for a clock at an instant: its time, its date, whether
// its calendar day is yesterday or tomorrow for the viewer, and its offset from the viewer.
// Used by the floating strip and the list rows (with the system's zone as `localTimeZone`).
// Stateless; a zone whose identifier QTimeZone does not know gives a fixed fallback text.
// The locale argument defaults to the current locale (QLocale()); tests pass their own.
namespace WorldClockDisplay {

// Hour and two-digit minute: without `uses24HourTime` in the locale's own hour cycle ("3:07 PM"
// in US English, "15:07" in British English and German); with it a 24-hour clock without a
// marker: "15:07". "--:--" for an unknown zone.
QString time(const WorldClockZone& zone, const QDateTime& instant, bool uses24HourTime,
             const QLocale& locale = QLocale());

// Abbreviated weekday, abbreviated month and day, in the locale's order: "Tue, Mar 3" in US
// English. Empty for an unknown zone.
QString date(const WorldClockZone& zone, const QDateTime& instant,
             const QLocale& locale = QLocale());

// "Yesterday" or "Tomorrow" when the zone's calendar date at the instant is one day before or
// after the date in `localTimeZone`; absent otherwise (same day, two days apart, unknown zone).
std::optional<QString> dayOffsetText(const WorldClockZone& zone, const QDateTime& instant,
                                     const QTimeZone& localTimeZone);

// "Same time as you", or the zone's offset from `localTimeZone` at the instant (daylight
// saving of both sides included): "+9h", "-5h", "+5h 30m", "-0h 30m". Empty for an unknown
// zone.
QString offsetText(const WorldClockZone& zone, const QDateTime& instant,
                   const QTimeZone& localTimeZone);

// How long from `now` to the next turn of the minute (1–60,000 ms), when the views redraw:
// nothing they show changes in between. Right for instants before 1970 as well.
int millisecondsToNextMinute(const QDateTime& now);

// The Qt date-time formats behind `time` and `date` for a locale.
QString timeFormat(const QLocale& locale, bool uses24HourTime);
QString dateFormat(const QLocale& locale);

} // namespace WorldClockDisplay
} // namespace WorldClockKit
