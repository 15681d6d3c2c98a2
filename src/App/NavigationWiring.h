#pragma once

#include "Clipboard/QuickPasteLabel.h"
#include "Navigation/KeyCombo.h"

class AppModel;

// Hands the navigation, the global shortcuts and their settings pane what they need of the
// tools: the switches (and their changes), the clipboard's own hot key, quick paste, the
// Desktop and KavoLaunch states, the sound utilities, the settings window and the app menu.
namespace NavigationWiring {
void configure(AppModel& model);
// The paste hint of a clipboard card for a quick-paste combination: shown and read out the
// same Linux way ("Super+Alt+Shift+1"), never with the stored modifier names.
QuickPasteLabel quickPasteLabel(const KeyCombo& combo);
} // namespace NavigationWiring
