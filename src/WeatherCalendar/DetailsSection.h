#pragma once

#include "WeatherCalendar/PanelLayout.h"
#include "WeatherCalendar/PanelPieces.h"

#include <QWidget>

class AnchoredCarousel;

// The hours and agenda of the selected day under (or over) the day strip: the hours header
// with its chevron, zone chip and page buttons, then the timeline ("wc.header.hours").
class DetailsSection final : public QWidget {
    Q_OBJECT
public:
    DetailsSection(const PanelContext& context, QWidget* parent = nullptr);
    void refresh();

private:
    PanelContext context_;
    Coalesced* refresh_ = nullptr;
    QWidget* content_ = nullptr;
    QString stamp_;
};

// The hour columns of one day with the forecast cards and the day's timed events in lanes,
// the agenda header in the gap between them ("wc.timeline", "wc.slot.<slot id>").
class Timeline final : public QWidget {
    Q_OBJECT
public:
    Timeline(const PanelContext& context, QList<QDateTime> hours,
             QList<CalendarKit::CalendarEvent> events, double width, bool dayHasHours, bool top,
             QWidget* parent = nullptr);
    AnchoredCarousel* carousel() const { return carousel_; }
    void scrollToHour(const QDateTime& hour, bool animated);

private:
    PanelContext context_;
    QList<QDateTime> hours_;
    QList<QList<CalendarKit::CalendarEvent>> lanes_;
    double width_;
    bool dayHasHours_;
    bool top_;
    AnchoredCarousel* carousel_ = nullptr;
};

// The header of the agenda: its chevron, the count or the access prompt, and New Event
// ("wc.header.agenda").
class AgendaHeader final : public QWidget {
    Q_OBJECT
public:
    static QString countText(int count);
    AgendaHeader(const PanelContext& context, int count, bool top, QWidget* parent = nullptr);
};

// "New Event" on a day ("wc.add").
class AddEventButton final : public PaintedButton {
    Q_OBJECT
public:
    AddEventButton(const PanelContext& context, const QDateTime& day, QWidget* parent = nullptr);
};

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
