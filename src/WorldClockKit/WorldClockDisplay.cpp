#include "WorldClockKit/WorldClockDisplay.h"

#include <QList>

#include <algorithm>

namespace WorldClockKit::WorldClockDisplay {

namespace {

// A Qt date-time format split into fields (runs of one pattern letter) and literals (any
// other run, quoted text included), so that fields can be dropped or changed.
struct Token {
    bool isField = false;
    QString text;
};

bool isPatternLetter(QChar c)
{
    static const QString letters = QStringLiteral("dMyhHmszaAt");
    return letters.contains(c);
}

QList<Token> tokenize(const QString& format)
{
    QList<Token> tokens;
    const auto appendLiteral = [&](const QString& text) {
        if (!tokens.isEmpty() && !tokens.last().isField)
            tokens.last().text += text;
        else
            tokens.append({false, text});
    };
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format.at(i);
        if (c == QLatin1Char('\'')) {
            qsizetype end = format.indexOf(QLatin1Char('\''), i + 1);
            if (end < 0)
                end = format.size() - 1;
            appendLiteral(format.mid(i, end - i + 1));
            i = end + 1;
        } else if (isPatternLetter(c)) {
            qsizetype end = i;
            // "AP" and "ap" are one field in Qt formats.
            if ((c == QLatin1Char('A') || c == QLatin1Char('a')) && i + 1 < format.size() &&
                format.at(i + 1).toLower() == QLatin1Char('p'))
                end = i + 2;
            else
                while (end < format.size() && format.at(end) == c)
                    ++end;
            tokens.append({true, format.mid(i, end - i)});
            i = end;
        } else {
            appendLiteral(QString(c));
            ++i;
        }
    }
    return tokens;
}

QString join(const QList<Token>& tokens)
{
    QString out;
    for (const Token& token : tokens)
        out += token.text;
    return out;
}

// Removes the field at `index` with the literal that joins it to the rest: the literal before
// it when a field precedes it ("h:mm:ss AP" loses ":ss"), else the literal after it
// ("yyyy年M月d日" loses "yyyy年"). A field that was the last one also takes every literal
// after it ("d MMMM yyyy 'г.'" loses " yyyy 'г.'").
void removeField(QList<Token>& tokens, qsizetype index)
{
    const auto isField = [](const Token& t) { return t.isField; };
    const bool hasFieldBefore = std::any_of(tokens.begin(), tokens.begin() + index, isField);
    const bool hasFieldAfter = std::any_of(tokens.begin() + index + 1, tokens.end(), isField);
    tokens.removeAt(index);
    if (!hasFieldAfter) {
        while (index < tokens.size())
            tokens.removeAt(index);
    }
    if (hasFieldBefore) {
        if (index > 0 && !tokens.at(index - 1).isField)
            tokens.removeAt(index - 1);
    } else if (index < tokens.size() && !tokens.at(index).isField) {
        tokens.removeAt(index);
    }
}

// Removes every field the predicate picks; true when it removed any.
template <typename Predicate> bool removeFields(QList<Token>& tokens, Predicate picks)
{
    bool removed = false;
    for (;;) {
        const auto it = std::find_if(tokens.begin(), tokens.end(),
                                     [&](const Token& t) { return t.isField && picks(t); });
        if (it == tokens.end())
            return removed;
        removeField(tokens, it - tokens.begin());
        removed = true;
    }
}

bool isDayPeriod(const Token& token)
{
    const QChar c = token.text.at(0);
    return c == QLatin1Char('A') || c == QLatin1Char('a');
}

} // namespace

QString timeFormat(const QLocale& locale, bool uses24HourTime)
{
    QList<Token> tokens = tokenize(locale.timeFormat(QLocale::ShortFormat));
    // Hour and minute only: a short format with seconds or a zone name loses them.
    removeFields(tokens, [](const Token& t) {
        const QChar c = t.text.at(0);
        return c == QLatin1Char('s') || c == QLatin1Char('z') || c == QLatin1Char('t');
    });
    if (!uses24HourTime) {
        // "24-Hour Time" off means a 12-hour clock even where the locale counts to 23: its
        // hour becomes "h" and a day period follows the time.
        if (std::any_of(tokens.begin(), tokens.end(),
                        [](const Token& t) { return t.isField && isDayPeriod(t); }))
            return join(tokens);
        for (Token& token : tokens) {
            if (token.isField && token.text.at(0).toLower() == QLatin1Char('h'))
                token.text = QStringLiteral("h");
        }
        return join(tokens).trimmed() + QStringLiteral(" AP");
    }
    // Without a day period Qt's "h" already counts to 23; a 12-hour locale's hour becomes the
    // two-digit "HH" that a 24-hour clock shows.
    if (removeFields(tokens, isDayPeriod)) {
        for (Token& token : tokens) {
            if (token.isField && token.text.at(0).toLower() == QLatin1Char('h'))
                token.text = QStringLiteral("HH");
        }
    }
    return join(tokens).trimmed();
}

QString dateFormat(const QLocale& locale)
{
    QList<Token> tokens = tokenize(locale.dateFormat(QLocale::LongFormat));
    removeFields(tokens, [](const Token& t) { return t.text.at(0) == QLatin1Char('y'); });
    for (Token& token : tokens) {
        if (!token.isField)
            continue;
        if (token.text == QLatin1String("dddd"))
            token.text = QStringLiteral("ddd");
        else if (token.text == QLatin1String("MMMM"))
            token.text = QStringLiteral("MMM");
        else if (token.text == QLatin1String("dd"))
            token.text = QStringLiteral("d");
    }
    return join(tokens).trimmed();
}

QString time(const WorldClockZone& zone, const QDateTime& instant, bool uses24HourTime,
             const QLocale& locale)
{
    const QTimeZone timeZone(zone.timeZoneIdentifier.toUtf8());
    if (!timeZone.isValid())
        return QStringLiteral("--:--");
    return locale.toString(instant.toTimeZone(timeZone), timeFormat(locale, uses24HourTime));
}

QString date(const WorldClockZone& zone, const QDateTime& instant, const QLocale& locale)
{
    const QTimeZone timeZone(zone.timeZoneIdentifier.toUtf8());
    if (!timeZone.isValid())
        return {};
    return locale.toString(instant.toTimeZone(timeZone), dateFormat(locale));
}

std::optional<QString> dayOffsetText(const WorldClockZone& zone, const QDateTime& instant,
                                     const QTimeZone& localTimeZone)
{
    const QTimeZone timeZone(zone.timeZoneIdentifier.toUtf8());
    if (!timeZone.isValid() || !localTimeZone.isValid() || !instant.isValid())
        return std::nullopt;
    const QDate localDay = instant.toTimeZone(localTimeZone).date();
    const QDate zoneDay = instant.toTimeZone(timeZone).date();
    if (!localDay.isValid() || !zoneDay.isValid())
        return std::nullopt;
    switch (localDay.daysTo(zoneDay)) {
    case -1:
        return QStringLiteral("Yesterday");
    case 1:
        return QStringLiteral("Tomorrow");
    default:
        return std::nullopt;
    }
}

QString offsetText(const WorldClockZone& zone, const QDateTime& instant,
                   const QTimeZone& localTimeZone)
{
    const QTimeZone timeZone(zone.timeZoneIdentifier.toUtf8());
    if (!timeZone.isValid())
        return {};
    const int d = timeZone.offsetFromUtc(instant) - localTimeZone.offsetFromUtc(instant);
    if (d == 0)
        return QStringLiteral("Same time as you");
    const QString sign = d > 0 ? QStringLiteral("+") : QStringLiteral("-");
    const int s = d < 0 ? -d : d;
    const int hours = s / 3600;
    const int minutes = (s / 60) % 60;
    if (minutes == 0)
        return sign + QString::number(hours) + QLatin1Char('h');
    return sign + QString::number(hours) + QStringLiteral("h ") + QString::number(minutes) +
           QLatin1Char('m');
}

int millisecondsToNextMinute(const QDateTime& now)
{
    constexpr qint64 minute = 60'000;
    const qint64 intoMinute = ((now.toMSecsSinceEpoch() % minute) + minute) % minute;
    return int(minute - intoMinute);
}

} // namespace WorldClockKit::WorldClockDisplay
