#include "CalendarKit/QuickAddParser.h"

#include "CalendarKit/DateDetector.h"

#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

namespace CalendarKit {

namespace RecurrenceFrequencies {

namespace {
struct Row {
    RecurrenceFrequency frequency;
    const char* raw;
};
constexpr Row rows[] = {
    {RecurrenceFrequency::none, "none"},     {RecurrenceFrequency::daily, "daily"},
    {RecurrenceFrequency::weekly, "weekly"}, {RecurrenceFrequency::monthly, "monthly"},
    {RecurrenceFrequency::yearly, "yearly"},
};
} // namespace

QString rawValue(RecurrenceFrequency frequency)
{
    for (const Row& row : rows) {
        if (row.frequency == frequency)
            return QString::fromLatin1(row.raw);
    }
    return {};
}

std::optional<RecurrenceFrequency> fromRawValue(const QString& raw)
{
    for (const Row& row : rows) {
        if (raw == QLatin1String(row.raw))
            return row.frequency;
    }
    return std::nullopt;
}

} // namespace RecurrenceFrequencies

namespace QuickAddParser {

namespace {

QRegularExpression pattern(const char* source)
{
    return QRegularExpression(QString::fromLatin1(source),
                              QRegularExpression::CaseInsensitiveOption);
}

const QRegularExpression& weekdayRepeat()
{
    static const auto re =
        pattern(R"(\bevery\s+(monday|tuesday|wednesday|thursday|friday|saturday|sunday|)"
                R"(mon|tues|tue|wed|thurs|thur|thu|fri|sat|sun)s?\b)");
    return re;
}
const QRegularExpression& unitRepeat()
{
    static const auto re = pattern(R"(\bevery\s+(weekday|day|week|month|year)s?\b)");
    return re;
}
const QRegularExpression& lengthPhrase()
{
    static const auto re = pattern(R"(\bfor\s+(\d+(?:\.\d+)?)\s*(hours?|hrs?|minutes?|mins?)\b)");
    return re;
}
const QRegularExpression& lengthValue()
{
    static const auto re = pattern(R"((\d+(?:\.\d+)?)\s*(hours?|hrs?|minutes?|mins?))");
    return re;
}
const QRegularExpression& placePhrase()
{
    static const auto re = pattern(R"(\bat\s+(.+)$)");
    return re;
}

const QSet<QString>& trailingConnectors()
{
    static const QSet<QString> words{QStringLiteral("on"), QStringLiteral("at"),
                                     QStringLiteral("by"), QStringLiteral("for"),
                                     QStringLiteral("every")};
    return words;
}

RecurrenceFrequency frequency(const QString& unitPhrase)
{
    const QString phrase = unitPhrase.toLower();
    if (phrase.contains(QLatin1String("weekday")))
        return RecurrenceFrequency::weekly;
    if (phrase.contains(QLatin1String("day")))
        return RecurrenceFrequency::daily;
    if (phrase.contains(QLatin1String("week")))
        return RecurrenceFrequency::weekly;
    if (phrase.contains(QLatin1String("month")))
        return RecurrenceFrequency::monthly;
    if (phrase.contains(QLatin1String("year")))
        return RecurrenceFrequency::yearly;
    return RecurrenceFrequency::none;
}

std::optional<double> seconds(const QString& durationPhrase)
{
    const auto match = lengthValue().match(durationPhrase);
    if (!match.hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = match.captured(1).toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return match.captured(2).toLower().startsWith(QLatin1Char('h')) ? value * 3600 : value * 60;
}

bool inTrimSet(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char(',') ||
           c == QLatin1Char('-');
}

QString trimSet(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && inTrimSet(text.at(begin)))
        ++begin;
    while (end > begin && inTrimSet(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

// Spaces and tabs only: a place ends at its line.
QString trimBlanks(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (begin < end && blank(text.at(begin)))
        ++begin;
    while (end > begin && blank(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

QString trimmed(const QString& text)
{
    QString result = trimSet(text);
    const QStringList pieces = result.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (!pieces.isEmpty() && trailingConnectors().contains(pieces.last().toLower())) {
        result.chop(pieces.last().size());
        result = trimSet(result);
    }
    return result;
}

// Dates and times as people write them, to find one the detector left in the line.
const QList<QRegularExpression>& dateOrTimeShapes()
{
    static const QString months = QStringLiteral(
        "january|february|march|april|may|june|july|august|september|october|november|december|"
        "jan|feb|mar|apr|jun|jul|aug|sept|sep|oct|nov|dec");
    static const QList<QRegularExpression> shapes{
        // Numbers that could be a day and a month ("25/03", "31/02/2027"), not "50/50".
        QRegularExpression(QStringLiteral(
            R"((?<![\w/.:])(?:\d{4}/)?(?:0?\d|[12]\d|3[01])/(?:0?\d|[12]\d|3[01])(?:/\d{1,4})?(?![\w/]))")),
        QRegularExpression(
            QStringLiteral(R"((?<![\w.:])\d{1,2}\.\d{1,2}\.(?:\d{4}|\d{2})?(?![\w.]))")),
        QRegularExpression(QStringLiteral(R"((?<![\w:.])\d{1,2}(?:[:.]\d{1,2})?\s*[ap]\.?m\b\.?)"),
                           QRegularExpression::CaseInsensitiveOption),
        QRegularExpression(QStringLiteral(R"((?<![\w:.])\d{1,2}:\d{2}(?![\w:]))")),
        QRegularExpression(QStringLiteral(R"(\bthe\s+\d{1,2}(?:st|nd|rd|th)\b)"),
                           QRegularExpression::CaseInsensitiveOption),
        QRegularExpression(QStringLiteral(R"(\bin\s+(?:\d+|an?)\s+(?:days?|weeks?|months?)\b)"),
                           QRegularExpression::CaseInsensitiveOption),
        // A day named in words after another date ("Sale 1/2 price tomorrow").
        QRegularExpression(QStringLiteral(R"(\b(?:today|tonight|tomorrow|monday|tuesday|wednesday|)"
                                          R"(thursday|friday|saturday|sunday)\b)"),
                           QRegularExpression::CaseInsensitiveOption),
        QRegularExpression(QStringLiteral(R"(\b(?:)") + months +
                               QStringLiteral(R"()\.?\s+\d{1,2}(?:st|nd|rd|th)?\b)"),
                           QRegularExpression::CaseInsensitiveOption),
        QRegularExpression(QStringLiteral(R"((?<![\w:.])\d{1,2}(?:st|nd|rd|th)?\s+(?:of\s+)?(?:)") +
                               months + QStringLiteral(R"()\b)"),
                           QRegularExpression::CaseInsensitiveOption),
    };
    return shapes;
}

// The leftmost date or time shape in `text`, if any.
std::optional<QString> leftoverDateOrTime(const QString& text)
{
    std::optional<QRegularExpressionMatch> first;
    for (const QRegularExpression& shape : dateOrTimeShapes()) {
        const auto m = shape.match(text);
        if (m.hasMatch() && (!first || m.capturedStart(0) < first->capturedStart(0)))
            first = m;
    }
    if (!first)
        return std::nullopt;
    return first->captured(0).trimmed();
}

// Why `phrase`, a date or time shape, says nothing the detector reads: the order of a date in
// numbers when it reads the other way round.
QString unreadMessage(const QString& phrase, const QLocale& locale)
{
    static const QRegularExpression twoNumbers(
        QStringLiteral(R"(^(\d{1,2})/(\d{1,2})(?:/(\d+))?$)"));
    QString message = QStringLiteral("Couldn't read \"") + phrase + QStringLiteral("\" as a date");
    if (const auto m = twoNumbers.match(phrase); m.hasMatch()) {
        const bool daysFirst = DateDetector::daysFirst(locale);
        const int month = (daysFirst ? m.captured(2) : m.captured(1)).toInt();
        const int day = (daysFirst ? m.captured(1) : m.captured(2)).toInt();
        // The other order makes a date: say which one the locale uses.
        if (!QDate(2000, month, day).isValid() && QDate(2000, day, month).isValid()) {
            return message + (daysFirst ? QStringLiteral(": dates here go day/month/year.")
                                        : QStringLiteral(": dates here go month/day/year."));
        }
        return message + QStringLiteral(".");
    }
    return message + QStringLiteral(" or time.");
}

} // namespace

QuickAddResult parse(const QString& text)
{
    return parse(text, QDateTime::currentDateTime(), QTimeZone::systemTimeZone(), QLocale());
}

QuickAddResult parse(const QString& text, const QDateTime& now, const QTimeZone& zone,
                     const QLocale& locale)
{
    QString working = text.trimmed();
    if (working.isEmpty())
        return QuickAddResult::ambiguous(QStringLiteral("Type a title and a time."));

    // The weekday stays in the text so that the detector finds the first such day.
    RecurrenceFrequency recurrence = RecurrenceFrequency::none;
    if (weekdayRepeat().match(working).hasMatch()) {
        recurrence = RecurrenceFrequency::weekly;
    } else if (const auto unit = unitRepeat().match(working); unit.hasMatch()) {
        recurrence = frequency(unit.captured(0));
        working.remove(unit.capturedStart(0), unit.capturedLength(0));
    }

    const QList<DetectedDate> dates = DateDetector::detect(working, now, zone, locale);
    if (dates.isEmpty() || !dates.first().date.isValid()) {
        if (const auto unread = leftoverDateOrTime(working))
            return QuickAddResult::ambiguous(unreadMessage(*unread, locale));
        return QuickAddResult::ambiguous(QStringLiteral("Couldn't find a date or time in \"") +
                                         working + QStringLiteral("\"."));
    }
    const DetectedDate& found = dates.first();
    const QDateTime start = found.date;
    if (found.skippedTime.isValid()) {
        // Said plainly rather than moved without a word; the offer is the time the calendar
        // would keep for it.
        const QLocale english = QLocale::c();
        const QDateTime after = start.toTimeZone(zone);
        return QuickAddResult::ambiguous(
            english.toString(found.skippedTime, QStringLiteral("h:mm AP")) +
            QStringLiteral(" doesn't exist on ") +
            english.toString(after.date(), QStringLiteral("ddd d MMM")) +
            QStringLiteral(": the clocks go forward. Try ") +
            english.toString(after.time(), QStringLiteral("h:mm AP")) + QStringLiteral("."));
    }
    double length = found.duration > 0 ? found.duration : defaultDuration;
    QString foundText = working.mid(found.position, found.length).trimmed();
    if (found.otherPosition >= 0)
        foundText +=
            QStringLiteral(" … ") + working.mid(found.otherPosition, found.otherLength).trimmed();
    // The later piece first, so that the earlier one stays where it was found.
    if (found.otherPosition >= 0)
        working.remove(found.otherPosition, found.otherLength);
    working.remove(found.position, found.length);

    // A date or time still in the line is one the detector read as well (a second one) or
    // could not read; either way the event would not be where the line says.
    if (const auto unread = leftoverDateOrTime(working)) {
        const auto alone = DateDetector::detect(*unread, now, zone, locale);
        if (!alone.isEmpty() && alone.first().length == unread->size()) {
            return QuickAddResult::ambiguous(QStringLiteral("Found two dates or times, \"") +
                                             foundText + QStringLiteral("\" and \"") + *unread +
                                             QStringLiteral("\": keep one."));
        }
        return QuickAddResult::ambiguous(unreadMessage(*unread, locale));
    }

    if (const auto phrase = lengthPhrase().match(working); phrase.hasMatch()) {
        if (const auto value = seconds(phrase.captured(0)))
            length = *value;
        working.remove(phrase.capturedStart(0), phrase.capturedLength(0));
    }

    std::optional<QString> location;
    if (const auto place = placePhrase().match(working); place.hasMatch()) {
        static const auto leadingAt = pattern(R"(^at\s+)");
        location = trimBlanks(place.captured(0).remove(leadingAt));
        working.remove(place.capturedStart(0), place.capturedLength(0));
        // "at 9" that no day part placed is a time, not a place.
        static const QRegularExpression bareClock(
            QStringLiteral(R"(^(\d{1,2}(?:[:.]\d{2})?)(?:\s+(?:with|for|and|on)\b.*)?$)"),
            QRegularExpression::CaseInsensitiveOption |
                QRegularExpression::DotMatchesEverythingOption);
        if (const auto clock = bareClock.match(*location); clock.hasMatch()) {
            const QString hour = clock.captured(1);
            return QuickAddResult::ambiguous(QStringLiteral("Couldn't tell the time in \"at ") +
                                             hour + QStringLiteral("\": write ") + hour +
                                             QStringLiteral("am or ") + hour +
                                             QStringLiteral("pm."));
        }
    }

    const QString title = trimmed(working);
    if (title.isEmpty())
        return QuickAddResult::ambiguous(QStringLiteral("Found a time but no title."));

    return QuickAddResult::parsed({title, start, start.addMSecs(static_cast<qint64>(length * 1000)),
                                   recurrence, location, found.allDay});
}

} // namespace QuickAddParser
} // namespace CalendarKit
