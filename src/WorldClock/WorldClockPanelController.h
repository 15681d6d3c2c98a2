#pragma once

#include "Floating/ListPanels/ListPanelController.h"

// Opens and closes the world clock's list panel (280 × 360) from the tool's menu-bar icon:
// under the icon, or in the middle of the pointer's screen for callers without one. In the
// shipping app and prototype launches it toggles the floating strip instead. The app sets the
// content factory at launch (WorldClockTool.cpp); the panel is made on first use and kept.
class WorldClockPanelController final : public ListPanelController {
    Q_OBJECT
public:
    static constexpr QSize panelSize{280, 360};

    static WorldClockPanelController& shared();

    // Keeps the app model weakly; noted in the launch log like every launch step.
    void configure(QObject* appModel);

private:
    template <class T> friend T& sharedUntilQuit();
    WorldClockPanelController();
};
