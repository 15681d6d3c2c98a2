#pragma once

#include "Floating/ListPanels/ListPanelController.h"

// Opens and closes the KavoList list (320 × 400) under KavoList's menu-bar icon or in the
// middle of the screen holding the pointer, in the builds with one icon per tool. In the
// shipping app and prototype launches KavoList is the second tab of the Clipboard & Kavo List
// window, so toggles and `hide()` go to the clipboard's floating host (choosing the tab is the
// caller's task). The app installs the panel's content: the list behind KavoList's lock.
// Main thread only.
class KavoListPanelController final : public ListPanelController {
    Q_OBJECT
public:
    static constexpr int width = 320;
    static constexpr int height = 400;

    static KavoListPanelController& shared();
    KavoListPanelController();

    // Keeps the app model weakly and notes the step in the launch log.
    void configure(QObject* appModel);
};
