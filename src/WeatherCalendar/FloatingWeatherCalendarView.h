#pragma once

#include "WeatherCalendar/Coalesced.h"
#include "WeatherCalendar/PanelContext.h"

#include <QPointer>
#include <QWidget>

class QVBoxLayout;

// The whole content of the weather-and-calendar tool: the context line and the row (view
// controls, the day strip or the month or year strip, the position, settings and close
// controls), and the part that grows away from the screen edge (the location prompt, the
// details, the agenda, the picked month). It asks once for calendar access when shown, keeps
// the City Time zone equal to the forecast's, and closes the event editor when it goes away.
// A switch of view, details or agenda dissolves from the old look on the panel's spring.
class FloatingWeatherCalendarView final : public QWidget {
    Q_OBJECT
public:
    FloatingWeatherCalendarView(WeatherModel& weather, CalendarModel& calendar,
                                WeatherCalendarState& state, FloatingCollectionLayout* layout,
                                QWidget* parent = nullptr);

    const PanelContext& context() const { return context_; }
    // Rebuilds what the view mode, flags and edge decide; the pieces refresh themselves.
    void rebuild();
    void synchronizeZone();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QString structureKey() const;
    // What a change animates by: the view, the details and the agenda.
    QString motionKey() const;
    QWidget* makeRow();
    QWidget* makeInward();

    PanelContext context_;
    QVBoxLayout* stack_ = nullptr;
    QPointer<QWidget> primary_;
    QPointer<QWidget> centre_;
    QPointer<QWidget> inward_;
    QString key_;
    QString centreKey_;
    QString motionKey_;
    Coalesced* rebuild_ = nullptr;
};
