#include "CalendarKit/DateDetector.h"

#include <QRegularExpression>

#include <algorithm>
#include <optional>

namespace CalendarKit::DateDetector {

namespace {

QRegularExpression pattern(const QString& source)
{
    return QRegularExpression(source, QRegularExpression::CaseInsensitiveOption);
}

// Month and weekday names; the short month forms only ever stand beside a day number.
const QString months = QStringLiteral(
    "january|february|march|april|may|june|july|august|september|october|november|december|"
    "jan|feb|mar|apr|jun|jul|aug|sept|sep|oct|nov|dec");
const QString weekdays = QStringLiteral("monday|tuesday|wednesday|thursday|friday|saturday|sunday|"
                                        "mon|tues|tue|wed|thurs|thur|thu|fri|sat|sun");
// Short weekday forms that are ordinary words too ("Sat with the team", "in the sun"): they
// name a day only beside a time, with a dot, or after "on", "next", "this", "every" or "by".
bool isOrdinaryWord(const QString& name)
{
    const QString lower = name.toLower();
    return lower == QLatin1String("sat") || lower == QLatin1String("sun") ||
           lower == QLatin1String("wed");
}

// A number never starts or ends inside a longer number, a word or a clock time.
const QString numberStart = QStringLiteral(R"((?<![\w:.]))");
const QString numberEnd = QStringLiteral(R"((?![\w:]))");
const QString meridiem = QStringLiteral(R"(([ap])\.?m\.?(?![a-z]))");

struct ClockTime {
    int hour = 0;
    int minute = 0;
};

enum class Kind { day, time };

// The part of a day a phrase names ("tonight", "tomorrow morning"): its time when no other is
// given, and the half of the day of a bare hour after it ("tonight at 9").
enum class DayPart { none, morning, afternoon, evening };

struct Span {
    qsizetype position = 0;
    qsizetype length = 0;
    Kind kind = Kind::day;
    // Days.
    QDate date;
    DayPart part = DayPart::none;
    bool weekdayFromToday = false; // a plain weekday: today counts while its time is ahead
    bool onlyBesideATime = false;  // a short weekday that is also a word ("sat")
    bool isWeekday = false;
    QDate lastDay; // a span of days ("fri-sun"); invalid for one day
    // Times.
    ClockTime start;
    std::optional<ClockTime> end;
    bool saysHalf = false; // am or pm, noon or midnight: no day part moves it
    bool bareHour = false; // "at 9": a time only right after a day
    bool named = false;    // "noon" or "midnight", words in a title as well

    qsizetype limit() const { return position + length; }
};

Span spanOf(const QRegularExpressionMatch& m, Kind kind)
{
    Span span;
    span.position = m.capturedStart(0);
    span.length = m.capturedLength(0);
    span.kind = kind;
    return span;
}

int monthNumber(const QString& name)
{
    static const char* const prefixes[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                           "jul", "aug", "sep", "oct", "nov", "dec"};
    const QString lower = name.toLower();
    for (int i = 0; i < 12; ++i) {
        if (lower.startsWith(QLatin1String(prefixes[i])))
            return i + 1;
    }
    return 0;
}

// Full or short ("fri", "tues", "thurs"): every form begins with the day's three letters.
int weekdayNumber(const QString& name)
{
    static const char* const prefixes[] = {"mon", "tue", "wed", "thu", "fri", "sat", "sun"};
    const QString lower = name.toLower();
    for (int i = 0; i < 7; ++i) {
        if (lower.startsWith(QLatin1String(prefixes[i])))
            return i + 1;
    }
    return 0;
}

// A 12-hour clock reading in 24 hours; none for an hour outside 1…12.
std::optional<ClockTime> twelveHour(int hour, int minute, QChar half)
{
    if (hour < 1 || hour > 12 || minute > 59)
        return std::nullopt;
    const bool pm = half.toLower() == QLatin1Char('p');
    return ClockTime{hour % 12 + (pm ? 12 : 0), minute};
}

std::optional<ClockTime> twentyFourHour(int hour, int minute)
{
    if (hour > 23 || minute > 59)
        return std::nullopt;
    return ClockTime{hour, minute};
}

DayPart dayPart(const QString& word)
{
    const QString lower = word.toLower();
    if (lower == QLatin1String("morning"))
        return DayPart::morning;
    if (lower == QLatin1String("afternoon"))
        return DayPart::afternoon;
    if (lower == QLatin1String("evening") || lower == QLatin1String("night") ||
        lower == QLatin1String("tonight"))
        return DayPart::evening;
    return DayPart::none;
}

// A day's time when the phrase names none: nine, or the day part's ("tonight" at eight).
ClockTime defaultTime(DayPart part)
{
    switch (part) {
    case DayPart::afternoon:
        return {14, 0};
    case DayPart::evening:
        return {20, 0};
    case DayPart::morning:
    case DayPart::none:
        break;
    }
    return {9, 0};
}

// A clock reading that names no half of the day ("at 9", "9:30") after a day: the day part
// gives the half. Without one a bare hour from 1 to 12 could be either ("lunch tomorrow at 1"),
// and an hour that cannot be in the part named ("tonight at 2") is no better: both are left
// unread.
std::optional<ClockTime> inDayPart(const Span& time, DayPart part)
{
    ClockTime clock = time.start;
    if (time.saysHalf || clock.hour == 0 || clock.hour > 12)
        return clock;
    switch (part) {
    case DayPart::morning:
        if (clock.hour == 12)
            return std::nullopt;
        return clock;
    case DayPart::afternoon:
        if (clock.hour > 6 && clock.hour < 12)
            return std::nullopt;
        clock.hour = clock.hour % 12 + 12;
        return clock;
    case DayPart::evening:
        if (clock.hour < 5 || clock.hour == 12)
            return std::nullopt;
        clock.hour += 12;
        return clock;
    case DayPart::none:
        break;
    }
    if (time.bareHour)
        return std::nullopt;
    return clock;
}

std::optional<ClockTime> namedTime(const QString& word)
{
    if (word.compare(QLatin1String("noon"), Qt::CaseInsensitive) == 0)
        return ClockTime{12, 0};
    if (word.compare(QLatin1String("midnight"), Qt::CaseInsensitive) == 0)
        return ClockTime{0, 0};
    return std::nullopt;
}

// One end of a time phrase: "3pm", "3:30 p.m.", "10.30am", "15:00", "noon".
const QString timeAlone = numberStart + QStringLiteral(R"((\d{1,2})(?:[:.](\d{2}))?\s*)") +
                          meridiem + QStringLiteral(R"(|)") + numberStart +
                          QStringLiteral(R"((\d{1,2}):(\d{2}))") + numberEnd +
                          QStringLiteral(R"(|\b(noon|midnight)\b)");

// Reads the captures of `timeAlone` starting at group `first`.
std::optional<ClockTime> readTime(const QRegularExpressionMatch& m, int first)
{
    if (m.capturedLength(first) > 0) {
        return twelveHour(m.captured(first).toInt(), m.captured(first + 1).toInt(),
                          m.captured(first + 2).at(0));
    }
    if (m.capturedLength(first + 3) > 0)
        return twentyFourHour(m.captured(first + 3).toInt(), m.captured(first + 4).toInt());
    return namedTime(m.captured(first + 5));
}

void addRanges(const QString& text, QList<Span>& spans)
{
    // The start may leave out its half of the day, which the end then gives: "3-4pm".
    static const QRegularExpression re =
        pattern(QStringLiteral(R"((?:\bfrom\s+)?)") + numberStart +
                QStringLiteral(R"((\d{1,2})(?:[:.](\d{2}))?(?:\s*)") + meridiem +
                QStringLiteral(R"()?\s*(?:-|–|—|\bto\b|\buntil\b|\btill\b)\s*(?:)") + timeAlone +
                QStringLiteral(")"));
    auto it = re.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        const auto end = readTime(m, 4);
        if (!end)
            continue;
        const int hour = m.captured(1).toInt();
        const int minute = m.captured(2).toInt();
        std::optional<ClockTime> start;
        if (m.capturedLength(3) > 0) {
            start = twelveHour(hour, minute, m.captured(3).at(0));
        } else if (m.capturedLength(4) > 0) {
            // "11-1pm" runs from the morning; "3-4pm" stays in the afternoon.
            start = twelveHour(hour, minute, m.captured(6).at(0));
            if (start && (start->hour * 60 + start->minute) > (end->hour * 60 + end->minute))
                start = twelveHour(hour, minute, QLatin1Char('a'));
        } else if (m.capturedLength(2) > 0 || m.capturedLength(7) > 0) {
            start = twentyFourHour(hour, minute);
        } else {
            start = twentyFourHour(hour, minute);
            if (start && start->hour < 12 && end->hour >= 12 && start->hour + 12 <= end->hour)
                start->hour += 12;
        }
        if (!start)
            continue;
        Span span = spanOf(m, Kind::time);
        span.start = *start;
        span.end = *end;
        span.saysHalf =
            m.capturedLength(3) > 0 || m.capturedLength(6) > 0 || m.capturedLength(9) > 0;
        spans << span;
    }
}

void addTimes(const QString& text, QList<Span>& spans)
{
    static const QRegularExpression re = pattern(timeAlone);
    auto it = re.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        if (const auto time = readTime(m, 1)) {
            Span span = spanOf(m, Kind::time);
            span.start = *time;
            span.saysHalf = m.capturedLength(1) > 0 || m.capturedLength(6) > 0;
            span.named = m.capturedLength(6) > 0;
            spans << span;
        }
    }
    // "at 9", "at 9.30": a clock reading with no half of the day, which only a day right
    // before it makes a time. It stops before a word that goes on the number ("at 10 Downing
    // Street").
    static const QRegularExpression bare =
        pattern(QStringLiteral(R"((?:\bat\s+|@\s*)(\d{1,2})(?:[.:](\d{2}))?(?![\w:.]))"
                               R"((?=\s*$|\s*[,;)]|\s+(?:for|with|every|and|on|at)\b))"));
    for (auto bareIt = bare.globalMatch(text); bareIt.hasNext();) {
        const auto m = bareIt.next();
        const auto time = twentyFourHour(m.captured(1).toInt(), m.captured(2).toInt());
        if (!time)
            continue;
        Span span;
        span.kind = Kind::time;
        span.position = m.capturedStart(1);
        span.length = m.capturedEnd(0) - span.position;
        span.start = *time;
        span.bareHour = true;
        spans << span;
    }
}

// Whether `locale` writes the day before the month in its short date format.
bool dayBeforeMonth(const QLocale& locale)
{
    const QString format = locale.dateFormat(QLocale::ShortFormat);
    qsizetype day = -1;
    qsizetype month = -1;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        else if (!quoted && c == QLatin1Char('d') && day < 0)
            day = i;
        else if (!quoted && c == QLatin1Char('M') && month < 0)
            month = i;
    }
    return day >= 0 && (month < 0 || day < month);
}

int countWord(const QString& word)
{
    static const char* const words[] = {"a",   "one",   "two",   "three", "four", "five",
                                        "six", "seven", "eight", "nine",  "ten"};
    const QString lower = word.toLower();
    if (lower == QLatin1String("an"))
        return 1;
    for (int i = 0; i < 11; ++i) {
        if (lower == QLatin1String(words[i]))
            return i == 0 ? 1 : i;
    }
    return lower.toInt();
}

void addDays(const QString& text, const QDate& today, bool daysFirst, QList<Span>& spans)
{
    auto add = [&spans](const QRegularExpressionMatch& m, const QDate& date) {
        if (!date.isValid())
            return;
        Span span = spanOf(m, Kind::day);
        span.date = date;
        spans << span;
    };
    // This year's date, or next year's once it has passed.
    auto upcoming = [&today](int month, int day, const QString& year) {
        if (!year.isEmpty())
            return QDate(year.toInt(), month, day);
        QDate date(today.year(), month, day);
        if (date.isValid() && date < today)
            date = QDate(today.year() + 1, month, day);
        return date;
    };

    static const QRegularExpression relative = pattern(
        QStringLiteral(R"(\b(?:(today|tonight|tomorrow)(?:\s+(morning|afternoon|evening|night))?|)"
                       R"(this\s+(morning|afternoon|evening))\b)"));
    for (auto it = relative.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        const QString word = m.captured(1).toLower();
        Span span = spanOf(m, Kind::day);
        span.date = word == QLatin1String("tomorrow") ? today.addDays(1) : today;
        span.part = dayPart(m.capturedLength(2) > 0   ? m.captured(2)
                            : m.capturedLength(3) > 0 ? m.captured(3)
                                                      : word);
        spans << span;
    }

    static const QRegularExpression ahead = pattern(
        QStringLiteral(R"(\bin\s+(\d{1,3}|an?|one|two|three|four|five|six|seven|eight|nine|ten)\s+)"
                       R"((days?|weeks?|months?)\b)"));
    for (auto it = ahead.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        const int count = countWord(m.captured(1));
        const QChar unit = m.captured(2).at(0).toLower();
        add(m, unit == QLatin1Char('m')   ? today.addMonths(count)
               : unit == QLatin1Char('w') ? today.addDays(7 * qint64(count))
                                          : today.addDays(count));
    }

    // "fri-sun": whole days, from the first such day (today counts) to the next last one.
    static const QRegularExpression dayRange = pattern(
        QStringLiteral(R"(\b(?:(next|this)\s+)?()") + weekdays +
        QStringLiteral(R"()\b\.?\s*(?:-|–|—|\bto\b|\bthrough\b|\bthru\b|\buntil\b|\btill\b)\s*()") +
        weekdays + QStringLiteral(R"()\b(\.(?!\w))?)"));
    for (auto it = dayRange.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        int first = (weekdayNumber(m.captured(2)) - today.dayOfWeek() + 7) % 7;
        if (first == 0 && m.captured(1).compare(QLatin1String("next"), Qt::CaseInsensitive) == 0)
            first = 7;
        const QDate start = today.addDays(first);
        int length = (weekdayNumber(m.captured(3)) - start.dayOfWeek() + 7) % 7;
        if (length == 0)
            length = 7;
        Span span = spanOf(m, Kind::day);
        span.date = start;
        span.lastDay = start.addDays(length);
        spans << span;
    }

    // A short form may end in a dot ("fri."), which is part of the phrase.
    static const QRegularExpression weekday =
        pattern(QStringLiteral(R"(\b(?:(next|this)\s+)?()") + weekdays +
                QStringLiteral(R"()\b(\.(?!\w))?(?:\s+(morning|afternoon|evening|night)\b)?)"));
    static const QRegularExpression dayWordBefore =
        pattern(QStringLiteral(R"(\b(?:on|every|by)\s+$)"));
    for (auto it = weekday.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        const int target = weekdayNumber(m.captured(2));
        int daysAhead = (target - today.dayOfWeek() + 7) % 7;
        const bool next = m.captured(1).compare(QLatin1String("next"), Qt::CaseInsensitive) == 0;
        if (next && daysAhead == 0)
            daysAhead = 7;
        Span span = spanOf(m, Kind::day);
        span.date = today.addDays(daysAhead);
        span.weekdayFromToday = daysAhead == 0;
        span.isWeekday = true;
        span.part = dayPart(m.captured(4));
        span.onlyBesideATime = isOrdinaryWord(m.captured(2)) && m.capturedLength(1) == 0 &&
                               m.capturedLength(3) == 0 &&
                               !dayWordBefore.match(text.left(m.capturedStart(0))).hasMatch();
        spans << span;
    }

    static const QRegularExpression monthFirst = pattern(
        QStringLiteral(R"(\b()") + months +
        QStringLiteral(R"()\.?\s+(\d{1,2})(?:st|nd|rd|th)?(?!\d)(?![:\w])(?:,?\s+(\d{4})\b)?)"));
    for (auto it = monthFirst.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        add(m, upcoming(monthNumber(m.captured(1)), m.captured(2).toInt(), m.captured(3)));
    }

    static const QRegularExpression dayFirst =
        pattern(QStringLiteral(R"((?:\bthe\s+)?)") + numberStart +
                QStringLiteral(R"((\d{1,2})(?:st|nd|rd|th)?\s+(?:of\s+)?()") + months +
                QStringLiteral(R"()\b\.?(?:,?\s+(\d{4})\b)?)"));
    for (auto it = dayFirst.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        add(m, upcoming(monthNumber(m.captured(2)), m.captured(1).toInt(), m.captured(3)));
    }

    static const QRegularExpression iso =
        pattern(numberStart + QStringLiteral(R"((\d{4})([-/])(\d{1,2})\2(\d{1,2}))") + numberEnd);
    for (auto it = iso.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(2) == QLatin1String("-") &&
            (m.capturedLength(3) != 2 || m.capturedLength(4) != 2))
            continue;
        add(m, QDate(m.captured(1).toInt(), m.captured(3).toInt(), m.captured(4).toInt()));
    }

    // "12/03", "12/03/2027", "12/3/27", "12.03." and "12.03.2027": day and month in the
    // locale's order. A dotted one needs its last dot or its year, or it would be a price or a
    // version ("2.50").
    static const QRegularExpression numeric = pattern(
        numberStart +
        QStringLiteral(R"((\d{1,2})/(\d{1,2})(?:/(\d{4}|\d{2}))?(?![\w/]|[.:]\d))"
                       R"(|)") +
        numberStart +
        QStringLiteral(R"((\d{1,2})\.(\d{1,2})\.(?:(\d{4}|\d{2})(?![\w.]|:\d)|(?![\w.])))"));
    for (auto it = numeric.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        const int base = m.capturedLength(1) > 0 ? 1 : 4;
        const int first = m.captured(base).toInt();
        const int second = m.captured(base + 1).toInt();
        QString year = m.captured(base + 2);
        if (year.size() == 2)
            year = QString::number(2000 + year.toInt());
        add(m, daysFirst ? upcoming(second, first, year) : upcoming(first, second, year));
    }

    // "the 20th": that day of this month, or of the next month that has it once it has passed.
    static const QRegularExpression ordinal =
        pattern(QStringLiteral(R"(\bthe\s+(\d{1,2})(?:st|nd|rd|th)\b(?!\s+(?:of\s+)?(?:)") +
                months + QStringLiteral(R"()\b))"));
    for (auto it = ordinal.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        const int day = m.captured(1).toInt();
        QDate date;
        for (int k = 0; k <= 12 && !date.isValid(); ++k) {
            const QDate month = QDate(today.year(), today.month(), 1).addMonths(k);
            const QDate candidate(month.year(), month.month(), day);
            if (candidate.isValid() && candidate >= today)
                date = candidate;
        }
        add(m, date);
    }
}

// "Fri 12/03" is one day when the weekday is that date's; a weekday that is not stays apart.
QList<Span> withWeekdaysOnTheirDates(const QString& text, QList<Span> spans)
{
    static const QRegularExpression joiner = pattern(QStringLiteral(R"(^\s*,?\s*$)"));
    for (qsizetype i = 0; i + 1 < spans.size(); ++i) {
        Span& a = spans[i];
        const Span& b = spans.at(i + 1);
        if (a.kind != Kind::day || b.kind != Kind::day || a.isWeekday == b.isWeekday ||
            a.lastDay.isValid() || b.lastDay.isValid() ||
            !joiner.match(text.mid(a.limit(), b.position - a.limit())).hasMatch())
            continue;
        const Span& weekday = a.isWeekday ? a : b;
        const Span& date = a.isWeekday ? b : a;
        if (date.date.dayOfWeek() != weekday.date.dayOfWeek())
            continue;
        Span merged = date;
        merged.position = a.position;
        merged.length = b.limit() - a.position;
        merged.part = weekday.part != DayPart::none ? weekday.part : date.part;
        a = merged;
        spans.removeAt(i + 1);
    }
    return spans;
}

// Keeps the longest of overlapping phrases (the earliest on a tie), in text order.
QList<Span> withoutOverlaps(QList<Span> spans)
{
    std::stable_sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) {
        if (a.position != b.position)
            return a.position < b.position;
        return a.length > b.length;
    });
    QList<Span> kept;
    for (const Span& span : spans) {
        if (!kept.isEmpty() && span.position < kept.last().limit()) {
            if (span.limit() - span.position > kept.last().length &&
                span.position == kept.last().position)
                kept.last() = span;
            continue;
        }
        kept << span;
    }
    return kept;
}

bool gapJoins(const QString& gap, const QRegularExpression& joiner)
{
    return joiner.match(gap).hasMatch();
}

// The instant a wall-clock time names in `zone`. A time the clocks skip (02:30 on a
// spring-forward night) is read as the calendar store reads it, with the offset in force before
// the gap, which is the time after the gap (03:30); `skipped` then tells so.
QDateTime at(const QDate& date, const ClockTime& time, const QTimeZone& zone,
             bool* skipped = nullptr)
{
    const QTime wall(time.hour, time.minute);
    const QDateTime named(date, wall, zone);
    if (named.isValid() && named.date() == date && named.time() == wall)
        return named;
    const qint64 asUtc = QDateTime(date, wall, QTimeZone::utc()).toSecsSinceEpoch();
    const int before = zone.offsetFromUtc(QDateTime::fromSecsSinceEpoch(asUtc - 86400, Qt::UTC));
    if (skipped)
        *skipped = true;
    return QDateTime::fromSecsSinceEpoch(asUtc - before, zone);
}

} // namespace

bool daysFirst(const QLocale& locale)
{
    return dayBeforeMonth(locale);
}

QList<DetectedDate> detect(const QString& text, const QDateTime& now, const QTimeZone& zone,
                           const QLocale& locale)
{
    const QDateTime local = now.toTimeZone(zone);
    const QDate today = local.date();

    QList<Span> spans;
    addRanges(text, spans);
    addTimes(text, spans);
    addDays(text, today, dayBeforeMonth(locale), spans);
    spans = withWeekdaysOnTheirDates(text, withoutOverlaps(spans));

    static const QRegularExpression dayThenTime =
        pattern(QStringLiteral(R"(^\s*,?\s*(?:at\s+|@\s*)?$)"));
    static const QRegularExpression timeThenDay =
        pattern(QStringLiteral(R"(^\s*,?\s*(?:on\s+)?$)"));
    static const QRegularExpression atBefore = pattern(QStringLiteral(R"((?:^|\s)(at\s+)$)"));

    // A day and a time next to each other are one phrase.
    struct Group {
        std::optional<Span> day;
        std::optional<Span> time;
        qsizetype position = 0;
        qsizetype limit = 0;
        qsizetype otherPosition = -1; // the second piece of a phrase in two
        qsizetype otherLimit = -1;
    };
    QList<Group> groups;
    for (qsizetype i = 0; i < spans.size(); ++i) {
        const Span& first = spans.at(i);
        // A bare hour is a time only right after a day.
        if (first.bareHour)
            continue;
        Group group;
        group.position = first.position;
        group.limit = first.limit();
        (first.kind == Kind::day ? group.day : group.time) = first;
        if (i + 1 < spans.size() && !first.lastDay.isValid()) {
            const Span& second = spans.at(i + 1);
            const QString gap = text.mid(group.limit, second.position - group.limit);
            const bool joins = second.kind != first.kind && !second.lastDay.isValid() &&
                               (!second.bareHour || first.kind == Kind::day) &&
                               gapJoins(gap, first.kind == Kind::day ? dayThenTime : timeThenDay);
            if (joins) {
                const Span& day = first.kind == Kind::day ? first : second;
                const Span& time = first.kind == Kind::day ? second : first;
                // A clock reading the day part cannot hold stays unread ("tonight at 2").
                if (const auto clock = inDayPart(time, day.part)) {
                    Span read = time;
                    read.start = *clock;
                    group.day = day;
                    group.time = read;
                    group.limit = second.limit();
                    ++i;
                } else if (first.kind == Kind::day) {
                    ++i; // the unread time is left in the line
                }
            }
        }
        groups << group;
    }

    // "Midnight" or "noon" alone, in a line that names another time, is a word of the title
    // ("Midnight snack tomorrow at 12am").
    const auto hasOtherTime = [&groups](const Group* self) {
        return std::any_of(groups.begin(), groups.end(), [self](const Group& g) {
            return &g != self && g.time && !g.time->named;
        });
    };
    for (qsizetype i = groups.size() - 1; i >= 0; --i) {
        const Group& g = groups.at(i);
        if (g.time && g.time->named && !g.day &&
            !atBefore.match(text.left(g.position)).hasMatch() && hasOtherTime(&g))
            groups.removeAt(i);
    }

    // A day and a time with words between them ("Mon brunch 11am") are one phrase too: the
    // first of each that stands alone. A short weekday that is a word too names a day here
    // only as the line's first word ("Sun dinner 7pm"; "picnic in the sun by the lake 1pm" is
    // today's).
    const auto isLoneDay = [&text](const Group& g) {
        return g.day && !g.time && !g.day->lastDay.isValid() &&
               (!g.day->onlyBesideATime || text.left(g.position).trimmed().isEmpty());
    };
    const auto loneDay = std::find_if(groups.begin(), groups.end(), isLoneDay);
    const auto loneTime =
        std::find_if(groups.begin(), groups.end(), [](const Group& g) { return g.time && !g.day; });
    if (loneDay != groups.end() && loneTime != groups.end()) {
        const bool dayFirst = loneDay < loneTime;
        Group& kept = dayFirst ? *loneDay : *loneTime;
        const Group& joined = dayFirst ? *loneTime : *loneDay;
        (dayFirst ? kept.time : kept.day) = dayFirst ? joined.time : joined.day;
        kept.otherPosition = joined.position;
        kept.otherLimit = joined.limit;
        groups.erase(dayFirst ? loneTime : loneDay);
    }

    // A time's piece takes an "at" before it.
    const auto withLeadingAt = [&text](qsizetype position) {
        const auto lead = atBefore.match(text.left(position));
        return lead.hasMatch() ? position - lead.capturedLength(1) : position;
    };

    QList<DetectedDate> found;
    for (const Group& group : groups) {
        const std::optional<Span>& day = group.day;
        const std::optional<Span>& time = group.time;
        // A word that only names a day beside a time ("sat", "sun") is a word here.
        if (day && !time && day->onlyBesideATime)
            continue;

        qsizetype position = group.position;
        const qsizetype limit = group.limit;
        qsizetype otherPosition = group.otherPosition;
        if (time && time->position == group.position)
            position = withLeadingAt(position);
        else if (time && otherPosition >= 0)
            otherPosition = withLeadingAt(otherPosition);

        if (day && day->lastDay.isValid()) {
            const QDateTime first = at(day->date, ClockTime{0, 0}, zone);
            const QDateTime after = at(day->lastDay.addDays(1), ClockTime{0, 0}, zone);
            DetectedDate range{position, limit - position, first,
                               static_cast<double>(first.secsTo(after))};
            range.allDay = true;
            found << range;
            continue;
        }

        QDateTime start;
        QDateTime end;
        bool skipped = false;
        if (day && time) {
            start = at(day->date, time->start, zone, &skipped);
            if (day->weekdayFromToday && start < now) {
                skipped = false;
                start = at(day->date.addDays(7), time->start, zone, &skipped);
            }
        } else if (day) {
            start = at(day->date, defaultTime(day->part), zone, &skipped);
            if (day->weekdayFromToday && start < now) {
                skipped = false;
                start = at(day->date.addDays(7), defaultTime(day->part), zone, &skipped);
            }
        } else {
            start = at(today, time->start, zone, &skipped);
            if (start < now) {
                skipped = false;
                start = at(today.addDays(1), time->start, zone, &skipped);
            }
        }
        double duration = 0;
        if (time && time->end) {
            end = at(start.toTimeZone(zone).date(), *time->end, zone);
            if (end <= start)
                end = at(start.toTimeZone(zone).date().addDays(1), *time->end, zone);
            duration = static_cast<double>(start.secsTo(end));
        }
        if (start.isValid()) {
            const ClockTime named = time ? time->start : defaultTime(day->part);
            found << DetectedDate{position,
                                  limit - position,
                                  start,
                                  duration,
                                  skipped ? QTime(named.hour, named.minute) : QTime(),
                                  otherPosition,
                                  otherPosition >= 0 ? group.otherLimit - otherPosition : 0};
        }
    }
    return found;
}

} // namespace CalendarKit::DateDetector
