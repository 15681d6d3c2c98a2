#include "WeatherForecastKit/WeatherDayFormatting.h"

#include "ChronoKit/DateSkeleton.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace WeatherForecastKit::WeatherDayFormatting {
namespace {

QDateTime inZone(ReferenceDate date, const QTimeZone& zone)
{
    return dateTime(date).toTimeZone(zone);
}

QDateTime inZone(const QDateTime& instant, const QTimeZone& zone)
{
    return instant.toTimeZone(zone);
}

bool sameDay(const QDateTime& a, const QDateTime& b)
{
    return a.isValid() && b.isValid() && a.date() == b.date();
}

void sortByDate(QList<HourlyForecastHour>& list)
{
    std::stable_sort(list.begin(), list.end(),
                     [](const auto& a, const auto& b) { return a.date < b.date; });
}

} // namespace

HourlyRow HourlyRow::makeHour(const HourlyForecastHour& hour)
{
    HourlyRow row;
    row.kind = Kind::hour;
    row.hour = hour;
    return row;
}

HourlyRow HourlyRow::makeSeparator(const QString& label, ReferenceDate day)
{
    HourlyRow row;
    row.kind = Kind::daySeparator;
    row.label = label;
    row.day = day;
    return row;
}

QString HourlyRow::id() const
{
    return kind == Kind::hour ? QStringLiteral("hour-") + shortestText(hour.date)
                              : QStringLiteral("separator-") + shortestText(day);
}

bool operator==(const HourlyRow& a, const HourlyRow& b)
{
    if (a.kind != b.kind)
        return false;
    if (a.kind == HourlyRow::Kind::hour)
        return a.hour == b.hour;
    return a.label == b.label && a.day == b.day;
}

QString shortestText(double value)
{
    if (!std::isfinite(value))
        return QString::number(value);
    char buffer[400];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    QString out = QString::fromLatin1(buffer, result.ptr - buffer);
    if (!out.contains(QLatin1Char('.')))
        out += QStringLiteral(".0");
    return out;
}

QString dayText(ReferenceDate date, const QTimeZone& zone)
{
    return ChronoKit::format(dateTime(date), zone, ChronoKit::Skeleton::dayText);
}

QList<HourlyForecastHour> hours(ReferenceDate day, const QList<HourlyForecastHour>& hours,
                                const QTimeZone& zone)
{
    const QDateTime dayInZone = inZone(day, zone);
    QList<HourlyForecastHour> out;
    for (const auto& hour : hours)
        if (sameDay(inZone(hour.date, zone), dayInZone))
            out.append(hour);
    sortByDate(out);
    return out;
}

QString label(ReferenceDate date, const QTimeZone& zone, const QDateTime& now)
{
    const QDateTime day = inZone(date, zone);
    const QDateTime today = inZone(now, zone);
    if (sameDay(day, today))
        return QStringLiteral("Today");
    if (sameDay(day, today.addDays(1)))
        return QStringLiteral("Tomorrow");
    return dayText(date, zone);
}

QString label(ReferenceDate date, const QTimeZone& zone)
{
    return label(date, zone, QDateTime::currentDateTimeUtc());
}

QString shortWeekday(ReferenceDate date, const QTimeZone& zone)
{
    return ChronoKit::format(dateTime(date), zone, ChronoKit::Skeleton::shortWeekday);
}

bool isToday(ReferenceDate date, const QTimeZone& zone, const QDateTime& now)
{
    return sameDay(inZone(date, zone), inZone(now, zone));
}

bool isToday(ReferenceDate date, const QTimeZone& zone)
{
    return isToday(date, zone, QDateTime::currentDateTimeUtc());
}

QString prominentLabel(ReferenceDate date, const QTimeZone& zone, const QDateTime& now)
{
    const QString text = dayText(date, zone);
    const QDateTime day = inZone(date, zone);
    const QDateTime today = inZone(now, zone);
    if (sameDay(day, today))
        return QStringLiteral("Today · ") + text;
    const QDateTime tomorrow = today.addDays(1);
    if (!tomorrow.isValid())
        return text;
    if (sameDay(day, tomorrow))
        return QStringLiteral("Tomorrow · ") + text;
    return text;
}

QList<HourlyForecastHour> hoursFromNow(const QList<HourlyForecastHour>& hours,
                                       const QTimeZone& zone, const QDateTime& now)
{
    const QDateTime today = inZone(now, zone);
    const int currentHour = today.time().hour();
    const QDateTime tomorrow = today.addDays(1);
    QList<HourlyForecastHour> out;
    for (const auto& hour : hours) {
        const QDateTime at = inZone(hour.date, zone);
        if (!at.isValid())
            continue;
        const int hourOfDay = at.time().hour();
        if (sameDay(at, today) && hourOfDay >= currentHour)
            out.append(hour);
        else if (currentHour > 17 && tomorrow.isValid() && sameDay(at, tomorrow) && hourOfDay <= 6)
            out.append(hour);
    }
    sortByDate(out);
    return out;
}

QList<HourlyRow> rowsForToday(const QList<HourlyForecastHour>& hours, const QTimeZone& zone,
                              const QDateTime& now)
{
    QList<HourlyRow> rows;
    std::optional<QDate> previous;
    for (const auto& hour : hoursFromNow(hours, zone, now)) {
        const QDateTime at = inZone(hour.date, zone);
        const QDate day = at.date();
        if (previous && *previous != day) {
            rows.append(
                HourlyRow::makeSeparator(QStringLiteral("Tomorrow — ") + dayText(hour.date, zone),
                                         referenceDate(day.startOfDay(zone))));
        }
        rows.append(HourlyRow::makeHour(hour));
        previous = day;
    }
    return rows;
}

} // namespace WeatherForecastKit::WeatherDayFormatting

namespace WeatherForecastKit::WeatherIconText {

std::optional<QString> menuBarTitle(const std::optional<WeatherSnapshot>& snapshot,
                                    TemperatureUnit unit)
{
    if (!snapshot)
        return std::nullopt;
    return QStringLiteral(" ") + TemperatureUnits::text(unit, snapshot->temperatureCelsius);
}

std::optional<QString> listRowText(const std::optional<WeatherSnapshot>& snapshot,
                                   TemperatureUnit unit, const QDateTime& now)
{
    if (!snapshot)
        return std::nullopt;
    const QString time =
        ChronoKit::format(now, QTimeZone::systemTimeZone(), ChronoKit::Skeleton::hourMinute);
    return time + QStringLiteral("  ") +
           TemperatureUnits::text(unit, snapshot->temperatureCelsius) + QStringLiteral("  ") +
           snapshot->locationName;
}

} // namespace WeatherForecastKit::WeatherIconText
