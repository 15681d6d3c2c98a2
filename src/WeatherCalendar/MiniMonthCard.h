#pragma once

#include "WeatherCalendar/PanelContext.h"
#include "WeatherCalendar/WeatherCalendarState.h"

#include <QDateTime>
#include <QSet>
#include <QWidget>

// A month page: title, weekday letters, six weeks of day buttons with event dots; a click
// picks the day for the agenda ("<prefix>.<day>").
class MiniMonthCard final : public QWidget {
    Q_OBJECT
public:
    // The days of the month that an event touches (start before the day's end, end after its
    // start); all-day events by their own calendar dates.
    static QSet<int> eventDays(const WeatherCalendarState& state, CalendarModel& model,
                               const QDateTime& month);
    // Empty cells before day 1 with weeks starting on `firstWeekday`.
    static int leadingCells(const QDate& first, Qt::DayOfWeek firstWeekday);

    MiniMonthCard(const PanelContext& context, const QDateTime& month, const QString& testPrefix,
                  QWidget* parent = nullptr);
};
