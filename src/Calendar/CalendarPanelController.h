#pragma once

#include "Floating/ListPanels/ListPanelController.h"

#include <QPointer>

class CalendarModel;

// Opens and closes the calendar list panel (320 × 620) under the calendar's menu-bar icon or
// in the middle of the screen holding the pointer; the app delegate configures it at launch
// with the app model and its calendar model. Its settings control opens the Calendar page. In
// the shipping app and prototype launches the calendar opens the weather-and-calendar tool
// instead. Main thread only.
class CalendarPanelController : public ListPanelController {
    Q_OBJECT
public:
    static CalendarPanelController& shared();
    static constexpr int width = 320;
    static constexpr int height = 620;

    CalendarPanelController();
    void configure(QObject* appModel, CalendarModel* calendar);
    CalendarModel* calendar() const { return calendar_; }

private:
    QPointer<CalendarModel> calendar_;
};
