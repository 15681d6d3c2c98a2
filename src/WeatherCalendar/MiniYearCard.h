#pragma once

#include "WeatherCalendar/PanelContext.h"
#include "WeatherCalendar/WeatherCalendarState.h"

#include <QDateTime>
#include <QWidget>

// A year: twelve month buttons naming how many days hold events; a click picks the month
// ("wc.year.<offset>", "wc.ymonth.<offset>.<month>").
class MiniYearCard final : public QWidget {
    Q_OBJECT
public:
    static int eventDayCount(const WeatherCalendarState& state, CalendarModel& model,
                             const QDateTime& monthDate);
    MiniYearCard(const PanelContext& context, int offset, QWidget* parent = nullptr);
};
