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

struct Span {
    qsizetype position = 0;
    qsizetype length = 0;
    Kind kind = Kind::day;
    // Days.
    QDate date;
    bool tonight = false;
    bool weekdayFromToday = false; // a plain weekday: today counts while its time is ahead
    bool onlyBesideATime = false;  // a short weekday that is also a word ("sat")
    // Times.
    ClockTime start;
    std::optional<ClockTime> end;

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

std::optional<ClockTime> namedTime(const QString& word)
{
    if (word.compare(QLatin1String("noon"), Qt::CaseInsensitive) == 0)
        return ClockTime{12, 0};
    if (word.compare(QLatin1String("midnight"), Qt::CaseInsensitive) == 0)
        return ClockTime{0, 0};
    return std::nullopt;
}

// One end of a time phrase: "3pm", "3:30 p.m.", "15:00", "noon".
const QString timeAlone = numberStart + QStringLiteral(R"((\d{1,2})(?::(\d{2}))?\s*)") + meridiem +
                          QStringLiteral(R"(|)") + numberStart +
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
                QStringLiteral(R"((\d{1,2})(?::(\d{2}))?(?:\s*)") + meridiem +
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
            spans << span;
        }
    }
}

void addDays(const QString& text, const QDate& today, QList<Span>& spans)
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

    static const QRegularExpression relative =
        pattern(QStringLiteral(R"(\b(today|tonight|tomorrow)\b)"));
    for (auto it = relative.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        const QString word = m.captured(1).toLower();
        Span span = spanOf(m, Kind::day);
        span.date = word == QLatin1String("tomorrow") ? today.addDays(1) : today;
        span.tonight = word == QLatin1String("tonight");
        spans << span;
    }

    // A short form may end in a dot ("fri."), which is part of the phrase.
    static const QRegularExpression weekday =
        pattern(QStringLiteral(R"(\b(?:(next|this)\s+)?()") + weekdays +
                QStringLiteral(R"()\b(\.(?!\w))?)"));
    static const QRegularExpression dayWordBefore =
        pattern(QStringLiteral(R"(\b(?:on|every|by)\s+$)"));
    for (auto it = weekday.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        const int target = weekdayNumber(m.captured(2));
        int ahead = (target - today.dayOfWeek() + 7) % 7;
        const bool next = m.captured(1).compare(QLatin1String("next"), Qt::CaseInsensitive) == 0;
        if (next && ahead == 0)
            ahead = 7;
        Span span = spanOf(m, Kind::day);
        span.date = today.addDays(ahead);
        span.weekdayFromToday = ahead == 0;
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
        pattern(numberStart + QStringLiteral(R"((\d{1,2})(?:st|nd|rd|th)?\s+(?:of\s+)?()") +
                months + QStringLiteral(R"()\b\.?(?:,?\s+(\d{4})\b)?)"));
    for (auto it = dayFirst.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        add(m, upcoming(monthNumber(m.captured(2)), m.captured(1).toInt(), m.captured(3)));
    }

    static const QRegularExpression iso =
        pattern(numberStart + QStringLiteral(R"((\d{4})-(\d{2})-(\d{2}))") + numberEnd);
    for (auto it = iso.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        add(m, QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()));
    }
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

QList<DetectedDate> detect(const QString& text, const QDateTime& now, const QTimeZone& zone)
{
    const QDateTime local = now.toTimeZone(zone);
    const QDate today = local.date();

    QList<Span> spans;
    addRanges(text, spans);
    addTimes(text, spans);
    addDays(text, today, spans);
    spans = withoutOverlaps(spans);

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
        Group group;
        group.position = first.position;
        group.limit = first.limit();
        (first.kind == Kind::day ? group.day : group.time) = first;
        if (i + 1 < spans.size()) {
            const Span& second = spans.at(i + 1);
            const QString gap = text.mid(group.limit, second.position - group.limit);
            if (second.kind != first.kind &&
                gapJoins(gap, first.kind == Kind::day ? dayThenTime : timeThenDay)) {
                (second.kind == Kind::day ? group.day : group.time) = second;
                group.limit = second.limit();
                ++i;
            }
        }
        groups << group;
    }

    // A day and a time with words between them ("Mon brunch 11am") are one phrase too: the
    // first of each that stands alone. A short weekday that is a word too names a day here
    // only as the line's first word ("Sun dinner 7pm"; "picnic in the sun by the lake 1pm" is
    // today's).
    const auto isLoneDay = [&text](const Group& g) {
        return g.day && !g.time &&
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
            start =
                at(day->date, day->tonight ? ClockTime{20, 0} : ClockTime{9, 0}, zone, &skipped);
            if (day->weekdayFromToday && start < now) {
                skipped = false;
                start = at(day->date.addDays(7), ClockTime{9, 0}, zone, &skipped);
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
            found << DetectedDate{
                position,
                limit - position,
                start,
                duration,
                skipped ? QTime(time ? time->start.hour : 9, time ? time->start.minute : 0)
                        : QTime(),
                otherPosition,
                otherPosition >= 0 ? group.otherLimit - otherPosition : 0};
        }
    }
    return found;
}

} // namespace CalendarKit::DateDetector
