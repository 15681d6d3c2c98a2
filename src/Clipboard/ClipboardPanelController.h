#pragma once

#include "Floating/ListPanels/ListPanelController.h"

// The one way the app shows, hides and asks about the clipboard history: in the shipping app
// and prototype launches it forwards to the Clipboard & Kavo List window, in every other build
// it drops a 340 x 440 list panel (the clipboard list) under a status item or in the middle of
// the pointer's screen. The app installs the panel's content (the list behind the lock).
// Main thread only.
class ClipboardPanelController final : public ListPanelController {
    Q_OBJECT
public:
    static constexpr int panelWidth = 340;
    static constexpr int panelHeight = 440;

    static ClipboardPanelController& shared();
    // Keeps the app model weakly and notes the step in the launch log.
    void configure(QObject* appModel);

private:
    template <class T> friend T& sharedUntilQuit();
    ClipboardPanelController();
};
