#include "CalendarKit/CalendarEventDeduplication.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

namespace CalendarKit::CalendarEventDeduplication {

namespace {

// Folds case, diacritics and character width without any locale's tailoring (the POSIX
// locale has none): full-width and half-width forms become their ordinary forms, combining
// marks go, and case is folded.
QString fold(const QString& title)
{
    QString widthFolded;
    widthFolded.reserve(title.size());
    for (const QChar c : title) {
        const char16_t u = c.unicode();
        if (u == 0x3000 || (u >= 0xFF00 && u <= 0xFFEF))
            widthFolded += QString(c).normalized(QString::NormalizationForm_KC);
        else
            widthFolded += c;
    }
    const QString decomposed = widthFolded.normalized(QString::NormalizationForm_D);
    QString out;
    out.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() != QChar::Mark_NonSpacing)
            out += c;
    }
    return out.toCaseFolded();
}

bool isLetterMarkOrNumber(char32_t scalar)
{
    switch (QChar::category(scalar)) {
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier:
    case QChar::Letter_Other:
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Number_DecimalDigit:
    case QChar::Number_Letter:
    case QChar::Number_Other:
        return true;
    default:
        return false;
    }
}

QString dayKey(const QDateTime& instant, const QTimeZone& timeZone)
{
    const QDate date = instant.toTimeZone(timeZone).date();
    if (!date.isValid())
        return QStringLiteral("0-0-0");
    return QString::number(date.year()) + QLatin1Char('-') + QString::number(date.month()) +
           QLatin1Char('-') + QString::number(date.day());
}

qint64 secondsSince1970(const QDateTime& instant)
{
    return instant.toMSecsSinceEpoch() / 1000;
}

qint64 minutesSince1970(const QDateTime& instant)
{
    return instant.toMSecsSinceEpoch() / 60000;
}

} // namespace

QString titleKey(const QString& title)
{
    const QList<uint> scalars = fold(title).toUcs4();
    QString spaced;
    spaced.reserve(scalars.size());
    for (const uint scalar : scalars) {
        const char32_t c = scalar;
        if (isLetterMarkOrNumber(c))
            spaced += QString::fromUcs4(&c, 1);
        else
            spaced += QLatin1Char(' ');
    }
    return spaced.split(QLatin1Char(' '), Qt::SkipEmptyParts).join(QLatin1Char(' '));
}

QString allDayTitleKey(const QString& title)
{
    static const QRegularExpression parenthesised(QStringLiteral(R"(\([^)]*\))"),
                                                  QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression clockTime(
        QStringLiteral(R"(\b\d{1,2}([:.]\d{2})\s*([ap]\.?m\.?)?|\b\d{1,2}\s*[ap]\.?m\.?)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    QString text = title;
    text.replace(parenthesised, QStringLiteral(" "));
    text.replace(clockTime, QStringLiteral(" "));
    QString key = titleKey(text);
    if (key.endsWith(QLatin1String(" day")))
        key.chop(4);
    return key;
}

QString occurrenceKey(const CalendarEvent& event)
{
    return event.id + QLatin1Char('|') + QString::number(secondsSince1970(event.start));
}

QString allDayKey(const CalendarEvent& event, const QTimeZone& timeZone)
{
    return QStringLiteral("allday|") + allDayTitleKey(event.title) + QLatin1Char('|') +
           dayKey(event.start, timeZone) + QLatin1Char('|') + dayKey(event.end, timeZone);
}

QString timedKey(const CalendarEvent& event)
{
    return QStringLiteral("timed|") + titleKey(event.title) + QLatin1Char('|') +
           QString::number(minutesSince1970(event.start)) + QLatin1Char('|') +
           QString::number(minutesSince1970(event.end));
}

QList<CalendarEvent> unique(const QList<CalendarEvent>& events, const QTimeZone& timeZone)
{
    QSet<QString> seen; // occurrence keys and all-day keys
    QHash<QString, QSet<QString>> timedCalendars;
    QList<CalendarEvent> kept;
    for (const CalendarEvent& event : events) {
        const QString occurrence = occurrenceKey(event);
        if (seen.contains(occurrence))
            continue;
        seen.insert(occurrence);
        if (event.isAllDay) {
            const QString key = allDayKey(event, timeZone);
            if (seen.contains(key))
                continue;
            seen.insert(key);
        } else {
            QSet<QString>& calendars = timedCalendars[timedKey(event)];
            if (!calendars.isEmpty() && !calendars.contains(event.calendarID))
                continue;
            calendars.insert(event.calendarID);
        }
        kept.append(event);
    }
    return kept;
}

} // namespace CalendarKit::CalendarEventDeduplication
