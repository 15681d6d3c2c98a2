#pragma once

#include "Floating/ListPanels/ListPanelController.h"

#include <functional>

// Opens and closes the currency list panel (340 × 460 points) under the currency module's
// menu-bar icon or in the middle of the screen; it hides on Escape and when it loses the
// keyboard. In the shipping app and prototype launches the floating converter takes its place.
// The app hands in the panel's content and the settings opener at launch. Main thread only.
class CurrencyPanelController final : public ListPanelController {
    Q_OBJECT
public:
    static constexpr int width = 340;
    static constexpr int height = 460;

    static CurrencyPanelController& shared();
    CurrencyPanelController();

    // Keeps the app model weakly and notes the call in the launch log.
    void configure(QObject* appModel);

    // Opens the settings window at the Currency page (set by the app).
    std::function<void()> openSettings;
    // Hides the panel, then opens the settings window at the Currency page.
    void openSettingsEverywhere();
};
