#pragma once

class AppModel;

// Hands the navigation, the global shortcuts and their settings pane what they need of the
// tools: the switches (and their changes), the clipboard's own hot key, quick paste, the
// Desktop and KavoLaunch states, the sound utilities, the settings window and the app menu.
namespace NavigationWiring {
void configure(AppModel& model);
} // namespace NavigationWiring
