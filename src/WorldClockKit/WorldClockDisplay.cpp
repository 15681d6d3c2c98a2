#include "WorldClockKit/WorldClockDisplay.h"

#include "ChronoKit/FormatTokens.h"
#include "ChronoKit/HourCycle.h"

#include <QList>

#include <algorithm>

namespace WorldClockKit::WorldClockDisplay {

using ChronoKit::FormatToken;

QString timeFormat(const QLocale& locale, bool uses24HourTime)
{
    // "24-Hour Time" off leaves the clocks in the locale's own habit.
    return ChronoKit::hourMinuteFormat(
        uses24HourTime ? std::optional(ChronoKit::HourCycle::twentyFourHour) : std::nullopt,
        locale);
}

QString dateFormat(const QLocale& locale)
{
    QList<FormatToken> tokens = ChronoKit::tokenize(locale.dateFormat(QLocale::LongFormat));
    ChronoKit::removeFields(tokens,
                            [](const FormatToken& t) { return t.text.at(0) == QLatin1Char('y'); });
    for (FormatToken& token : tokens) {
        if (!token.isField)
            continue;
        if (token.text == QLatin1String("dddd"))
            token.text = QStringLiteral("ddd");
        else if (token.text == QLatin1String("MMMM"))
            token.text = QStringLiteral("MMM");
        else if (token.text == QLatin1String("dd"))
            token.text = QStringLiteral("d");
    }
    return ChronoKit::join(tokens).trimmed();
}

QString time(const WorldClockZone& zone, const QDateTime& instant, bool uses24HourTime,
             const QLocale& locale)
{
    const QTimeZone timeZone(zone.timeZoneIdentifier.toUtf8());
    if (!timeZone.isValid())
        return QStringLiteral("--:--");
    return ChronoKit::hourMinuteText(
        instant, timeZone,
        uses24HourTime ? std::optional(ChronoKit::HourCycle::twentyFourHour) : std::nullopt,
        locale);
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
