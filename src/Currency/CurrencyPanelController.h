#pragma once

#include "Floating/ListPanels/ListPanelController.h"

// Opens and closes the currency list panel (340 × 460 points) under the currency module's
// menu-bar icon or in the middle of the screen; it hides on Escape and when it loses the
// keyboard. In the runs with floating tools the floating converter takes its place. The
// folder hands in the panel's content (CurrencyTool.cpp). Main thread only.
class CurrencyPanelController final : public ListPanelController {
    Q_OBJECT
public:
    static constexpr int width = 340;
    static constexpr int height = 460;

    static CurrencyPanelController& shared();
    CurrencyPanelController();

    // Keeps the app model weakly and notes the call in the launch log.
    void configure(QObject* appModel);
};
