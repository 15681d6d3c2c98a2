#include "App/AppModel.h"
#include "App/SettingsFloatingToolRules.h"
#include "App/SettingsFloatingToolSections.h"
#include "App/SettingsPage.h"
#include "Floating/Look/Theme.h"
#include "Floating/Panels/FloatingToolSettings.h"
#include "Navigation/ModuleBar.h"
#include "WorldClock/WorldClockSettings.h"

namespace SettingsPage {

// The floating panel's section only where the floating strip is what the user opens.
QWidget* worldClockPane(AppModel& model)
{
    QWidget* floatingSection = nullptr;
    if (const auto tool = FloatingToolRules::sectionTool(SettingsTab::worldClock))
        floatingSection = new FloatingToolSettingsSection(*tool, FloatingToolSettings::shared(),
                                                          ThemeStore::shared());
    return new WorldClockSettings(model.worldClock(), floatingSection,
                                  [] { ModuleBar::shared().applyVisibility(); });
}

} // namespace SettingsPage
