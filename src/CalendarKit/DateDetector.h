#pragma once

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>
#include <QTimeZone>

namespace CalendarKit {

// One day-and-time phrase found in a line of text.
struct DetectedDate {
    qsizetype position = 0; // in UTF-16 code units, as QString counts
    qsizetype length = 0;
    QDateTime date;
    double duration = 0; // seconds; 0 unless the phrase names a span ("3-4pm")
    // The wall-clock time named when the clocks skip it that day (02:30 on a spring-forward
    // night); `date` is then the time after the gap (03:30). Invalid for a time that exists.
    QTime skippedTime{};
    // The phrase's other piece when its day and its time stand apart ("Mon brunch 11am": "Mon"
    // above, "11am" here); always after the first. -1 when the phrase is one piece.
    qsizetype otherPosition = -1;
    qsizetype otherLength = 0;
    // A span of whole days ("fri-sun"): `date` is the first day's midnight and `duration` runs
    // to the midnight after the last day.
    bool allDay = false;

    friend bool operator==(const DetectedDate&, const DetectedDate&) = default;
};

// Finds the day and time phrases of a line of plain English, for the calendar's quick add.
// What it understands:
// - days: "today", "tonight", "tomorrow", weekdays ("friday", "fri", "fri.", "next friday"),
//   month names with a day ("March 5", "5th of March", "Mar 5, 2027", "the 20th of May"),
//   ISO dates ("2027-03-05"), dates in numbers in the locale's order ("12/03", "12/03/2027",
//   "12.03.27"; day first in Britain and Germany, month first in the US, "2027/03/12"
//   anywhere), a day of the month ("the 20th"), days ahead ("in 3 days", "in a week") and day
//   parts ("tonight", "this evening", "tomorrow morning"); the short weekdays that are words
//   too ("sat", "sun", "wed") only beside a time, with a dot, or after "on", "next", "this",
//   "every" or "by";
// - times: "3pm", "3:30 pm", "10.30am", "3 p.m.", "15:00", "noon", "midnight", each optionally
//   after "at"; a bare hour after a day ("tonight at 9", "tomorrow at 15"), which a day part
//   puts in the morning or the evening; without one an hour up to 12 could be either, and
//   "tomorrow at 9" is left unread;
// - ranges: "3-4pm", "3pm to 4pm", "from 2 to 3pm", "15:00-16:30", and days ("fri-sun");
// - a day and a time next to each other ("tomorrow at 7pm", "7pm tomorrow") as one phrase,
//   and the first day and the first time that stand alone in the line as one phrase of two
//   pieces ("Mon brunch 11am", "3pm call with Bob friday"); a short weekday that is a word
//   too then names a day as the line's first word ("Sun dinner 7pm", not "in the sun ... 7pm").
// A day alone is at 09:00 ("tonight" at 20:00); a time alone is today, or tomorrow when it has
// passed; a weekday is the next such day whose time is still ahead, today included ("next"
// skips today). "Midnight" or "noon" that stands alone in a line with another time is a word
// ("Midnight snack tomorrow at 12am"). Days and times are read in `zone`, relative to `now`,
// with `locale` saying the order of a date in numbers; nothing else is read.
namespace DateDetector {

QList<DetectedDate> detect(const QString& text, const QDateTime& now, const QTimeZone& zone,
                           const QLocale& locale = QLocale());

// Whether `locale` writes the day before the month in a date in numbers ("12/03" is 12 March).
bool daysFirst(const QLocale& locale);

} // namespace DateDetector
} // namespace CalendarKit
