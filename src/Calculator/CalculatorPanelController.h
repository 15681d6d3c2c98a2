#pragma once

#include "CalculatorKit/CalculatorButton.h"
#include "Floating/ListPanels/ListPanelController.h"

#include <functional>
#include <optional>

class CalculatorModel;
class QKeyEvent;

// Opens and closes the calculator list panel (320 × 580 points) under the calculator's menu-bar
// icon or in the middle of the screen; in the runs with floating tools it opens the floating
// calculator instead. The folder hands in the panel's content (CalculatorTool.cpp). Keys typed
// into the panel that its controls pass on become calculator keys; the panel hides on
// Ctrl+Period (the cancel command) and when it loses the keyboard, never on Escape, which
// clears. Main thread only.
class CalculatorPanelController final : public ListPanelController {
    Q_OBJECT
public:
    static constexpr int width = 320;
    static constexpr int height = 580;

    static CalculatorPanelController& shared();
    CalculatorPanelController();

    // Keeps the app model weakly and notes the call in the launch log.
    void configure(QObject* appModel);

    // The calculator key a key press stands for: Return and Enter, Backspace and Delete,
    // Escape, then the typed character ("0"–"9", ".", "+", "-", "*", "x", "X", "/", "%", "=",
    // "c", "C"). None for any other key, a comma among them, and for Ctrl and Alt chords.
    static std::optional<CalculatorButton> button(const QKeyEvent& event,
                                                  const CalculatorModel& calculator);
    // What the panel does with a key its controls passed on; true when it took the key.
    bool handleKey(const QKeyEvent& event, CalculatorModel& calculator);
};
