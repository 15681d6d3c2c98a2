#include "App/AppModel.h"
#include "App/SettingsPage.h"
#include "Floating/Settings/FloatingToolSections.h"
#include "KavoLaunch/FloatingLaunchState.h"
#include "KavoLaunch/KavoLaunchSettings.h"
#include "KavoLaunch/LaunchFavorites.h"

namespace SettingsPage {

// The Kavo Launch pane over the shared favourites and launcher state, with the floating
// tool's section in the runs that have the floating tool.
QWidget* kavoLaunchPane(AppModel&)
{
    return new KavoLaunchSettings(
        LaunchFavorites::shared(), FloatingLaunchState::shared(),
        []() -> QWidget* { return FloatingToolSettingsSection::forPage(SettingsTab::kavoLaunch); });
}

} // namespace SettingsPage
