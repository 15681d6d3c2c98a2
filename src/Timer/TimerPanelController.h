#pragma once

#include "Floating/ListPanels/ListPanelController.h"

// Opens and closes the timer list panel (320 × 420 points) under the Timer's menu-bar icon or
// in the middle of the screen; in the shipping app and prototype launches it opens the
// floating timer instead. The panel's content is handed in by the app, which knows the model.
class TimerPanelController final : public ListPanelController {
    Q_OBJECT
public:
    static constexpr int width = 320;
    static constexpr int height = 420;

    static TimerPanelController& shared();
    TimerPanelController();

    // Keeps the app model weakly and notes the call in the launch log.
    void configure(QObject* appModel);
};
