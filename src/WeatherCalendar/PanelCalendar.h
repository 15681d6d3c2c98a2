#pragma once

#include <QDate>
#include <QDateTime>
#include <QTimeZone>

// Day arithmetic of the weather-and-calendar panel: the Gregorian calendar in one zone (City
// Time or My Time), where a day begins at its first instant and moving by days or months keeps
// the wall clock. Every date the panel shows or compares goes through these. Pure.
namespace PanelCalendar {

// The calendar day of `instant` in `zone`.
QDate dateIn(const QDateTime& instant, const QTimeZone& zone);
// The first instant of `day` in `zone`; invalid when the day cannot be formed.
QDateTime dayStart(const QDate& day, const QTimeZone& zone);
// The first instant of the day that holds `instant`.
QDateTime startOfDay(const QDateTime& instant, const QTimeZone& zone);
// `instant` moved by whole days or months on the wall clock of `zone` (a day of the month past
// the end of the target month is capped); invalid when that cannot be formed.
QDateTime addDays(const QDateTime& instant, qint64 days, const QTimeZone& zone);
QDateTime addMonths(const QDateTime& instant, int months, const QTimeZone& zone);
// The first instant of the month that holds `instant`.
QDateTime startOfMonth(const QDateTime& instant, const QTimeZone& zone);
// The offset of `zone` from GMT at `instant`, in seconds.
int offsetAt(const QTimeZone& zone, const QDateTime& instant);

} // namespace PanelCalendar

namespace PanelCalendar {
// The instant at which the clocks of `zone` read `time` on `day`: where they read it twice the
// first, where they skip it the first instant after the skipped span (as far as the clocks
// jumped). Invalid for an invalid day.
QDateTime fromWallClock(const QDate& day, const QTime& time, const QTimeZone& zone);
} // namespace PanelCalendar
