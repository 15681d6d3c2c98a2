#include "App/AppModel.h"
#include "App/SettingsFloatingToolRules.h"
#include "App/SettingsFloatingToolSections.h"
#include "App/SettingsPage.h"
#include "Floating/Look/Theme.h"
#include "Floating/Panels/FloatingToolSettings.h"
#include "KavoLaunch/FloatingLaunchState.h"
#include "KavoLaunch/KavoLaunchSettings.h"
#include "KavoLaunch/LaunchFavorites.h"

namespace SettingsPage {

// The Kavo Launch pane over the shared favourites and launcher state, with the floating
// tool's section in the runs that have the floating tool.
QWidget* kavoLaunchPane(AppModel&)
{
    return new KavoLaunchSettings(
        LaunchFavorites::shared(), FloatingLaunchState::shared(), []() -> QWidget* {
            const auto tool = FloatingToolRules::sectionTool(SettingsTab::kavoLaunch);
            if (!tool)
                return nullptr;
            return new FloatingToolSettingsSection(*tool, FloatingToolSettings::shared(),
                                                   ThemeStore::shared());
        });
}

} // namespace SettingsPage
