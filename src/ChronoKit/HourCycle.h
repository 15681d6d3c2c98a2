#pragma once

// Whether times count the hours to 12 with a day period ("3:23 AM") or to 23 ("03:23"): the
// user's locale says which (12-hour in US English, 24-hour in British English and German),
// unless the user chose one where a tool offers the choice (the world clock's "24-Hour
// Time"). Every view that writes hours and minutes with Qt formats (the world clock, the event
// editor's fields) asks here, so they all follow the same habit. The hour cycle is a locale
// preference, read once; numbers are not formatted here. Pure otherwise; any thread.

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTimeZone>

#include <optional>

namespace ChronoKit {

enum class HourCycle { twelveHour, twentyFourHour };

// The cycle `locale`'s own short time format uses, read once per locale.
HourCycle hourCycle(const QLocale& locale);
// The cycle of the user's locale (QLocale()).
HourCycle preferredHourCycle();

// A Qt format of hours and minutes in `locale`'s manner on the chosen cycle, or else the
// locale's own: "h:mm AP" in US English, "HH:mm" in British English; a 12-hour cycle chosen in
// a 24-hour locale gives "h:mm AP", a 24-hour one in a 12-hour locale "HH:mm". For
// QLocale::toString and QDateTimeEdit.
QString hourMinuteFormat(std::optional<HourCycle> chosen = std::nullopt,
                         const QLocale& locale = QLocale());
// `instant`'s hours and minutes in `zone`, written with `hourMinuteFormat`.
QString hourMinuteText(const QDateTime& instant, const QTimeZone& zone,
                       std::optional<HourCycle> chosen = std::nullopt,
                       const QLocale& locale = QLocale());

} // namespace ChronoKit
