#pragma once

#include "CalendarKit/CalendarEvent.h"

#include <QDateTime>
#include <QLocale>
#include <QTimeZone>

// Fixed zones, locale and instants for the CalendarKit tests; nothing here reads the
// machine's own zone or locale.
namespace CalendarTest {

inline QTimeZone utc()
{
    return QTimeZone(QByteArrayLiteral("UTC"));
}
inline QTimeZone berlin()
{
    return QTimeZone(QByteArrayLiteral("Europe/Berlin"));
}
inline QTimeZone newYork()
{
    return QTimeZone(QByteArrayLiteral("America/New_York"));
}
inline QTimeZone havana()
{
    return QTimeZone(QByteArrayLiteral("America/Havana"));
}
inline QLocale usEnglish()
{
    return QLocale(QLocale::English, QLocale::UnitedStates);
}

inline QDateTime at(const QTimeZone& zone, int year, int month, int day, int hour = 0,
                    int minute = 0, int second = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), zone);
}

inline CalendarKit::CalendarEvent timed(const QString& id, const QString& title,
                                        const QDateTime& start, const QDateTime& end,
                                        const QString& calendar = QStringLiteral("work"))
{
    return CalendarKit::CalendarEvent{
        .id = id, .title = title, .start = start, .end = end, .calendarID = calendar};
}

inline CalendarKit::CalendarEvent allDay(const QString& id, const QString& title,
                                         const QDateTime& start, const QDateTime& end,
                                         const QString& calendar = QStringLiteral("work"))
{
    return CalendarKit::CalendarEvent{.id = id,
                                      .title = title,
                                      .start = start,
                                      .end = end,
                                      .isAllDay = true,
                                      .calendarID = calendar};
}

// Locale data may put a no-break space before AM and PM; the tests read it as a space.
inline QString plainSpaces(QString text)
{
    return text.replace(QChar(0x202F), QLatin1Char(' ')).replace(QChar(0x00A0), QLatin1Char(' '));
}

} // namespace CalendarTest
