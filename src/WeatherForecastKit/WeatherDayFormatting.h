#pragma once

#include "WeatherForecastKit/WeatherForecast.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QTimeZone>

#include <optional>

// What the weather views list and label: the hours of a day or of the rest of today, the rows
// of the hourly list with their day headings, and day labels. Day arithmetic is Gregorian in
// the forecast place's zone (the zone the caller passes), whatever the user's own zone is;
// texts are in the user's locale. Pure; the functions without `now` read the system clock.
namespace WeatherForecastKit::WeatherDayFormatting {

// One row of the hourly list: an hour, or the heading before the first hour of a new day.
struct HourlyRow {
    enum class Kind { hour, daySeparator };
    Kind kind = Kind::hour;
    HourlyForecastHour hour; // for `hour`
    QString label;           // for `daySeparator`
    ReferenceDate day = 0;   // for `daySeparator`: the day's start in the forecast zone

    static HourlyRow makeHour(const HourlyForecastHour& hour);
    static HourlyRow makeSeparator(const QString& label, ReferenceDate day);

    // "hour-60.0", "separator-1.5": the date as the shortest text that reads back.
    QString id() const;
    friend bool operator==(const HourlyRow& a, const HourlyRow& b);
};

// The shortest decimal text of `value` that reads back to it, ".0" after a whole number.
QString shortestText(double value);

// The weekday, month and day in the user's locale: "Wednesday, March 5".
QString dayText(ReferenceDate date, const QTimeZone& zone);

QList<HourlyForecastHour> hours(ReferenceDate day, const QList<HourlyForecastHour>& hours,
                                const QTimeZone& zone);
QString label(ReferenceDate date, const QTimeZone& zone, const QDateTime& now);
QString label(ReferenceDate date, const QTimeZone& zone);
QString shortWeekday(ReferenceDate date, const QTimeZone& zone);
bool isToday(ReferenceDate date, const QTimeZone& zone, const QDateTime& now);
bool isToday(ReferenceDate date, const QTimeZone& zone);
QString prominentLabel(ReferenceDate date, const QTimeZone& zone, const QDateTime& now);
QList<HourlyForecastHour> hoursFromNow(const QList<HourlyForecastHour>& hours,
                                       const QTimeZone& zone, const QDateTime& now);
QList<HourlyRow> rowsForToday(const QList<HourlyForecastHour>& hours, const QTimeZone& zone,
                              const QDateTime& now);

} // namespace WeatherForecastKit::WeatherDayFormatting

// The short texts of the menu-bar item and of a one-line summary.
namespace WeatherForecastKit::WeatherIconText {

// " 22°": the space keeps the temperature off the symbol; none without conditions.
std::optional<QString> menuBarTitle(const std::optional<WeatherSnapshot>& snapshot,
                                    TemperatureUnit unit);
// "3:45 PM  22°  Lisbon": the time of `now` in the system's zone; none without conditions.
std::optional<QString> listRowText(const std::optional<WeatherSnapshot>& snapshot,
                                   TemperatureUnit unit, const QDateTime& now);

} // namespace WeatherForecastKit::WeatherIconText
