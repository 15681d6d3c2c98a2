#include "CalendarKit/CalendarEventDetails.h"

#include "ChronoKit/HourCycle.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringList>

namespace CalendarKit::CalendarEventDetails {

namespace {

const QString middleDot = QStringLiteral(" \u00B7 ");
const QString dash = QStringLiteral(" \u2013 ");

QString dayText(const QDateTime& instant, const QTimeZone& timeZone, const QLocale& locale)
{
    return locale.toString(instant.toTimeZone(timeZone).date(), QLocale::LongFormat);
}

QString timeText(const QDateTime& instant, const QTimeZone& timeZone, const QLocale& locale)
{
    return ChronoKit::hourMinuteText(instant, timeZone, std::nullopt, locale);
}

QDate localDate(const QDateTime& instant, const QTimeZone& timeZone)
{
    return instant.toTimeZone(timeZone).date();
}

// Characters that end a sentence rather than a link.
bool isTrailingPunctuation(QChar c)
{
    static const QString chars = QStringLiteral(".,;:!?'\"\u2019\u201D");
    return chars.contains(c);
}

// Drops trailing punctuation and closing brackets that have no opening partner in the link.
QString trimLinkEnd(QString candidate)
{
    const auto unbalanced = [&](QChar close, QChar open) {
        return candidate.count(close) > candidate.count(open);
    };
    for (;;) {
        if (candidate.isEmpty())
            return candidate;
        const QChar last = candidate.back();
        if (isTrailingPunctuation(last) ||
            (last == QLatin1Char(')') && unbalanced(QLatin1Char(')'), QLatin1Char('('))) ||
            (last == QLatin1Char(']') && unbalanced(QLatin1Char(']'), QLatin1Char('['))) ||
            (last == QLatin1Char('}') && unbalanced(QLatin1Char('}'), QLatin1Char('{')))) {
            candidate.chop(1);
            continue;
        }
        return candidate;
    }
}

const QRegularExpression& linkPattern()
{
    // In priority order at one position: a URL with "scheme://", mailto: and tel:, an e-mail
    // address, a "www." address, a host name with a path.
    static const QRegularExpression pattern(
        QStringLiteral(
            R"((?<scheme>\b[a-z][a-z0-9+.\-]*://[^\s<>"]+))"
            R"(|(?<mailto>\bmailto:[^\s<>"]+))"
            R"(|(?<tel>\btel:\+?[0-9][0-9().\-]*[0-9]))"
            R"(|(?<email>\b[a-z0-9._%+\-]+@(?:[a-z0-9](?:[a-z0-9\-]*[a-z0-9])?\.)+[a-z]{2,63}\b))"
            R"(|(?<www>\bwww\.[^\s<>"]+))"
            R"(|(?<host>\b(?:[a-z0-9](?:[a-z0-9\-]*[a-z0-9])?\.)+[a-z]{2,63}/[^\s<>"]*))"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    return pattern;
}

} // namespace

QString whenText(const CalendarEvent& event, const QTimeZone& timeZone, const QLocale& locale)
{
    const QString startDay = dayText(event.start, timeZone, locale);
    if (event.isAllDay) {
        QDateTime last = event.end.addSecs(-1);
        if (!last.isValid())
            last = event.end;
        const QString suffix = middleDot + QStringLiteral("All day");
        if (localDate(event.start, timeZone) == localDate(last, timeZone) || last < event.start)
            return startDay + suffix;
        return startDay + dash + dayText(last, timeZone, locale) + suffix;
    }
    const QString startTime = timeText(event.start, timeZone, locale);
    const QString endTime = timeText(event.end, timeZone, locale);
    if (localDate(event.start, timeZone) == localDate(event.end, timeZone))
        return startDay + middleDot + startTime + dash + endTime;
    return startDay + QLatin1Char(' ') + startTime + dash + dayText(event.end, timeZone, locale) +
           QLatin1Char(' ') + endTime;
}

QString absoluteString(const QUrl& url)
{
    return url.toString(QUrl::FullyEncoded);
}

QList<QUrl> detectLinks(const QString& text)
{
    QList<QUrl> result;
    auto it = linkPattern().globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        QString candidate = trimLinkEnd(match.captured(0));
        if (candidate.isEmpty())
            continue;
        if (!match.captured(QStringLiteral("email")).isEmpty())
            candidate.prepend(QStringLiteral("mailto:"));
        else if (!match.captured(QStringLiteral("www")).isEmpty() ||
                 !match.captured(QStringLiteral("host")).isEmpty())
            candidate.prepend(QStringLiteral("http://"));
        const QUrl url(candidate, QUrl::TolerantMode);
        if (url.isValid() && !url.scheme().isEmpty())
            result.append(url);
    }
    return result;
}

QList<QUrl> links(const CalendarEvent& event)
{
    QList<QUrl> all;
    if (event.url)
        all.append(*event.url);
    if (event.location)
        all.append(detectLinks(*event.location));
    if (event.notes)
        all.append(detectLinks(*event.notes));
    QList<QUrl> unique;
    QSet<QString> seen;
    for (const QUrl& url : all) {
        const QString key = absoluteString(url);
        if (seen.contains(key))
            continue;
        seen.insert(key);
        unique.append(url);
    }
    return unique;
}

std::optional<QString> nonEmpty(const std::optional<QString>& text)
{
    if (!text)
        return std::nullopt;
    const QString trimmed = text->trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

QString copyText(const CalendarEvent& event, const QTimeZone& timeZone, const QLocale& locale)
{
    QStringList lines{event.title, whenText(event, timeZone, locale)};
    if (event.recurrenceSummary)
        lines.append(*event.recurrenceSummary);
    else if (event.isRecurring)
        lines.append(QStringLiteral("Repeats"));
    if (const auto calendar = nonEmpty(event.calendarTitle))
        lines.append(QStringLiteral("Calendar: ") + *calendar);
    if (const auto location = nonEmpty(event.location))
        lines.append(QStringLiteral("Location: ") + *location);
    const QList<QUrl> found = links(event);
    if (found.size() == 1) {
        lines.append(QStringLiteral("Link: ") + absoluteString(found.front()));
    } else if (found.size() > 1) {
        lines.append(QStringLiteral("Links:"));
        for (const QUrl& url : found)
            lines.append(QStringLiteral("  ") + absoluteString(url));
    }
    if (const auto notes = nonEmpty(event.notes)) {
        lines.append(QString());
        lines.append(QStringLiteral("Notes:"));
        lines.append(*notes);
    }
    return lines.join(QLatin1Char('\n'));
}

QString recurrenceSummary(const QString& frequency, int interval)
{
    struct Word {
        const char* frequency;
        const char* unit;
        const char* adverb; // none: "every" and the unit
    };
    static constexpr Word words[] = {
        {"secondly", "second", nullptr}, {"minutely", "minute", nullptr},
        {"hourly", "hour", "hourly"},    {"daily", "day", "daily"},
        {"weekly", "week", "weekly"},    {"monthly", "month", "monthly"},
    };
    Word word{"yearly", "year", "yearly"};
    for (const Word& w : words) {
        if (frequency == QLatin1String(w.frequency))
            word = w;
    }
    const QString unit = QString::fromLatin1(word.unit);
    if (interval > 1)
        return QStringLiteral("Repeats every ") + QString::number(interval) + QLatin1Char(' ') +
               unit + QLatin1Char('s');
    if (!word.adverb)
        return QStringLiteral("Repeats every ") + unit;
    return QStringLiteral("Repeats ") + QString::fromLatin1(word.adverb);
}

} // namespace CalendarKit::CalendarEventDetails
