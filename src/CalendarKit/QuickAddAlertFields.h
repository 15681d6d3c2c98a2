#pragma once

#include <QString>

// The quick-add field's hours and minutes boxes over one signed count of minutes before an
// event's start: what each box shows and the total after typing into one of them. A text that
// is not a whole number counts as 0; totals never wrap around.
namespace CalendarKit::QuickAddAlertFields {

QString hoursText(qint64 minutes);   // minutes ÷ 60, toward zero
QString minutesText(qint64 minutes); // the remainder, with the sign of the minutes

// The total after the hours box reads `text` (the minutes part stays).
qint64 withHours(qint64 minutes, const QString& text);
// The total after the minutes box reads `text` (the hours part stays; 60 or more adds hours).
qint64 withMinutes(qint64 minutes, const QString& text);

// An optional sign and at least one digit, nothing else, within 64 bits; anything else is 0.
qint64 wholeNumber(const QString& text);

} // namespace CalendarKit::QuickAddAlertFields
