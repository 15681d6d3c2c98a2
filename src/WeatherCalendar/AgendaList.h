#pragma once

#include "CalendarKit/CalendarEvent.h"
#include "WeatherCalendar/PanelContext.h"

#include <QWidget>

class WeatherCalendarState;

// The agenda of a picked day in the month and year views: heading, one chip per all-day or
// multi-day event, one card per timed event, New Event ("wc.agendaList", "wc.list.<id>").
class AgendaList final : public QWidget {
    Q_OBJECT
public:
    static QString kindText(const CalendarKit::CalendarEvent& event,
                            const WeatherCalendarState& state);
    static QString countLine(int events, const QString& zoneLabel);
    AgendaList(const PanelContext& context, const QDateTime& date, QWidget* parent = nullptr);
};
