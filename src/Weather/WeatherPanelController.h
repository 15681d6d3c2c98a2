#pragma once

#include "Floating/ListPanels/ListPanelController.h"

// Opens and closes the weather's list panel (320 × 520) from the weather menu-bar icon: under
// the icon, or in the middle of the pointer's screen without one. Weather & Calendar's wiring
// sets the content factory at launch (WeatherCalendar/WeatherCalendarTool.cpp); the panel is
// made on first use and kept. Ctrl+Comma in the panel opens the "Weather & Calendar" page, as
// in every list panel.
class WeatherPanelController final : public ListPanelController {
    Q_OBJECT
public:
    static constexpr QSize panelSize{320, 520};

    static WeatherPanelController& shared();

    // Keeps the app model weakly; noted in the launch log like every launch step.
    void configure(QObject* appModel);

private:
    template <class T> friend T& sharedUntilQuit();
    WeatherPanelController();
};
