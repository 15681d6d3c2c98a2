#pragma once

#include "CalendarKit/CalendarEvent.h"

#include <QList>
#include <QString>
#include <QTimeZone>

namespace CalendarKit {

// Removes repeated occurrences, and copies of one event that arrive through more than one
// calendar (a meeting in the work calendar and again in a shared one). The calendar model
// runs it over every fetch.
namespace CalendarEventDeduplication {

// The events in input order without:
// - a second occurrence with the same `id` and start second;
// - a second all-day event with the same all-day title key and the same first and last day
//   (whatever its calendar);
// - a timed event whose title key, start minute and end minute were already taken by events of
//   other calendars only (copies within one calendar all stay).
// Days are days of `timeZone`.
QList<CalendarEvent> unique(const QList<CalendarEvent>& events, const QTimeZone& timeZone);

// The keys behind `unique`, for tests and diagnostics.
QString occurrenceKey(const CalendarEvent& event);
QString allDayKey(const CalendarEvent& event, const QTimeZone& timeZone);
QString timedKey(const CalendarEvent& event);

// The title folded (case, diacritics, character width), every character that is not a letter,
// mark or digit read as a space, and the words joined by single spaces: "Team Sync!" and
// "team-sync" both give "team sync".
QString titleKey(const QString& title);

// `titleKey` after dropping parts in parentheses and clock times ("9:30", "9.30 pm", "9am"),
// and a last word "day": "Holiday (observed)" gives "holiday", "Founders Day" "founders".
QString allDayTitleKey(const QString& title);

} // namespace CalendarEventDeduplication
} // namespace CalendarKit
