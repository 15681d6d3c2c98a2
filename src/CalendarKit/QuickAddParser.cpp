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

} // namespace

QuickAddResult parse(const QString& text)
{
    return parse(text, QDateTime::currentDateTime(), QTimeZone::systemTimeZone());
}

QuickAddResult parse(const QString& text, const QDateTime& now, const QTimeZone& zone)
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

    const QList<DetectedDate> dates = DateDetector::detect(working, now, zone);
    if (dates.isEmpty() || !dates.first().date.isValid()) {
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
    // The later piece first, so that the earlier one stays where it was found.
    if (found.otherPosition >= 0)
        working.remove(found.otherPosition, found.otherLength);
    working.remove(found.position, found.length);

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
    }

    const QString title = trimmed(working);
    if (title.isEmpty())
        return QuickAddResult::ambiguous(QStringLiteral("Found a time but no title."));

    return QuickAddResult::parsed(
        {title, start, start.addMSecs(static_cast<qint64>(length * 1000)), recurrence, location});
}

} // namespace QuickAddParser
} // namespace CalendarKit
