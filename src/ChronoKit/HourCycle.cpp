#include "ChronoKit/HourCycle.h"

#include "ChronoKit/FormatTokens.h"

#include <QHash>
#include <QMutex>

#include <algorithm>

namespace ChronoKit {

namespace {

// The locale's short time format reduced to hours and minutes: seconds and a zone name go.
QList<FormatToken> hourMinuteTokens(const QLocale& locale)
{
    QList<FormatToken> tokens =
        tokenize(withPrintableDayPeriod(locale.timeFormat(QLocale::ShortFormat)));
    removeFields(tokens, [](const FormatToken& t) {
        const QChar c = t.text.at(0);
        return c == QLatin1Char('s') || c == QLatin1Char('z') || c == QLatin1Char('t');
    });
    return tokens;
}

bool hasDayPeriod(const QList<FormatToken>& tokens)
{
    return std::any_of(tokens.begin(), tokens.end(),
                       [](const FormatToken& t) { return t.isField && isDayPeriod(t); });
}

void setHourField(QList<FormatToken>& tokens, const QString& field)
{
    for (FormatToken& token : tokens) {
        if (token.isField && token.text.at(0).toLower() == QLatin1Char('h'))
            token.text = field;
    }
}

} // namespace

HourCycle hourCycle(const QLocale& locale)
{
    // Each locale's habit is worked out once; the views ask at every redraw.
    static QMutex mutex;
    static QHash<QString, HourCycle> cycles;
    const QString name = locale.name() + QLatin1Char('|') + QString::number(int(locale.script()));
    QMutexLocker lock(&mutex);
    if (const auto found = cycles.constFind(name); found != cycles.constEnd())
        return *found;
    const HourCycle cycle =
        hasDayPeriod(hourMinuteTokens(locale)) ? HourCycle::twelveHour : HourCycle::twentyFourHour;
    cycles.insert(name, cycle);
    return cycle;
}

HourCycle preferredHourCycle()
{
    return hourCycle(QLocale());
}

QString hourMinuteFormat(std::optional<HourCycle> chosen, const QLocale& locale)
{
    QList<FormatToken> tokens = hourMinuteTokens(locale);
    const HourCycle cycle = chosen.value_or(hourCycle(locale));
    if (cycle == HourCycle::twelveHour) {
        if (hasDayPeriod(tokens))
            return join(tokens).trimmed();
        // A 24-hour locale on a 12-hour clock: its hour becomes "h" and a day period follows.
        setHourField(tokens, QStringLiteral("h"));
        return join(tokens).trimmed() + QStringLiteral(" AP");
    }
    // Without a day period Qt's "h" already counts to 23; a 12-hour locale's hour becomes the
    // two-digit "HH" that a 24-hour clock shows.
    if (removeFields(tokens, isDayPeriod))
        setHourField(tokens, QStringLiteral("HH"));
    return join(tokens).trimmed();
}

QString hourMinuteText(const QDateTime& instant, const QTimeZone& zone,
                       std::optional<HourCycle> chosen, const QLocale& locale)
{
    if (!instant.isValid())
        return {};
    const QDateTime shown = zone.isValid() ? instant.toTimeZone(zone) : instant;
    return locale.toString(shown, hourMinuteFormat(chosen, locale));
}

} // namespace ChronoKit
