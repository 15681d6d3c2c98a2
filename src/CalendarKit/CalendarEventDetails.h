#pragma once

#include "CalendarKit/CalendarEvent.h"

#include <QList>
#include <QLocale>
#include <QString>
#include <QTimeZone>
#include <QUrl>

#include <optional>

namespace CalendarKit {

// The texts that describe one event outside its row: when it happens, the links found in it,
// the plain-text summary the event detail view copies, and how it repeats. The event detail
// view and the calendar bridge use them. (The app's record of an event's editable details has
// the same name in another namespace.) Every day and time is taken in the time zone passed in
// and written in the locale passed in; the callers pass the user's.
namespace CalendarEventDetails {

// Timed, one day:    "Monday, March 4, 2024 · 9:00 AM – 10:30 AM"
// Timed, two days:   "Monday, March 4, 2024 11:00 PM – Tuesday, March 5, 2024 12:00 AM"
// All day, one day:  "Monday, March 4, 2024 · All day"
// All day, several:  "Friday, March 1, 2024 – Sunday, March 3, 2024 · All day"
// (US English; the day is the locale's long date, the time its short time.) An all-day event's
// last day is the day of its end minus one second.
QString whenText(const CalendarEvent& event, const QTimeZone& timeZone, const QLocale& locale);

// The event's own url, then the links in its location, then in its notes; no two with the same
// absolute string, in the order of first appearance.
QList<QUrl> links(const CalendarEvent& event);

// The links in free text, in text order: URLs with a scheme ("https://…", "mailto:…", "tel:…"),
// "www." addresses and host names followed by a path ("zoom.us/j/123", read as http), and
// e-mail addresses (read as mailto). Trailing punctuation that ends a sentence is not part of
// a link.
QList<QUrl> detectLinks(const QString& text);

// The absolute string of a link, as the copied text and the de-duplication use it.
QString absoluteString(const QUrl& url);

// Title, when text, the repeat line, "Calendar: …", "Location: …", "Link: …" or "Links:" with
// one indented line each, and an empty line, "Notes:" and the notes; lines without content are
// left out. Joined by line feeds, none after the last line.
QString copyText(const CalendarEvent& event, const QTimeZone& timeZone, const QLocale& locale);

// The text trimmed of white space and newlines, or absent when nothing is left.
std::optional<QString> nonEmpty(const std::optional<QString>& text);

// "Repeats every 2 weeks" for an interval above 1, else "Repeats weekly" ("Repeats every
// minute" for the units without an adverb). The frequency words "secondly", "minutely",
// "hourly", "daily", "weekly" and "monthly" are matched exactly; any other reads as yearly.
QString recurrenceSummary(const QString& frequency, int interval);

} // namespace CalendarEventDetails
} // namespace CalendarKit
