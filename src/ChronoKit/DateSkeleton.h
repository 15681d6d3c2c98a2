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
} // namespace Skeleton

// `instant` written with the best pattern of `locale` for `skeleton`, shown in `zone`. An
// invalid instant gives an empty text.
QString format(const QDateTime& instant, const QTimeZone& zone, const char* skeleton,
               const QLocale& locale = QLocale());

// The pattern `locale` uses for `skeleton` ("EEEE, MMMM d" for the day text in US English).
QString bestPattern(const char* skeleton, const QLocale& locale = QLocale());

} // namespace ChronoKit
