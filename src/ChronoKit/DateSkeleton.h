#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTimeZone>

// Locale-aware date and time texts from skeletons: the fields a text shows ("EEEEMMMMd" for
// the weekday, month and day; "EEE" for the short weekday; "j" for the hour alone and "jmm"
// for hour and minutes, each in the locale's own 12- or 24-hour habit), arranged with the
// order, punctuation and words the locale uses ("Wednesday, March 5", "Mittwoch, 5. März",
// "3 PM", "15 Uhr"). Qt formats only fixed patterns, so the skeletons go through ICU, the
// library Qt Core already loads. The weather, the calendar and the world clock write their
// day and hour texts with it. Pure; callable from any thread.
namespace ChronoKit {

// Common skeletons.
namespace Skeleton {
inline constexpr char dayText[] = "EEEEMMMMd"; // Wednesday, March 5
inline constexpr char shortWeekday[] = "EEE";  // Wed
inline constexpr char hour[] = "j";            // 3 PM, 15 Uhr
inline constexpr char hourMinute[] = "jmm";    // 3:45 PM, 15:45
inline constexpr char hourMinute24[] = "Hmm";  // 15:45 whatever the locale's habit
inline constexpr char mediumDate[] = "yMMMd";  // Dec 29, 2026; 29 Dec 2026; 29. Dez. 2026
} // namespace Skeleton

// `instant` written with the best pattern of `locale` for `skeleton`, shown in `zone`. An
// invalid instant gives an empty text.
QString format(const QDateTime& instant, const QTimeZone& zone, const char* skeleton,
               const QLocale& locale = QLocale());

// The pattern `locale` uses for `skeleton` ("EEEE, MMMM d" for the day text in US English).
QString bestPattern(const char* skeleton, const QLocale& locale = QLocale());

// `bestPattern` as a Qt format, for what only Qt can show, such as a QDateTimeEdit's fields:
// "d MMM yyyy" for "yMMMd" in British English, "d. MMM yyyy" in German, "MMM d, yyyy" in US
// English. Fields Qt has no letter for (an era, a zone) are left out and a day period is its
// AM or PM. Empty when ICU has no pattern.
QString qtFormat(const char* skeleton, const QLocale& locale = QLocale());

} // namespace ChronoKit
