#include "App/AppModel.h"
#include "App/SettingsPage.h"
#include "Floating/Settings/FloatingToolSections.h"
#include "Navigation/ModuleBar.h"
#include "WorldClock/WorldClockSettings.h"

namespace SettingsPage {

// The floating panel's section only where the floating strip is what the user opens.
QWidget* worldClockPane(AppModel& model)
{
    return new WorldClockSettings(model.worldClock(),
                                  FloatingToolSettingsSection::forPage(SettingsTab::worldClock),
                                  [] { ModuleBar::shared().applyVisibility(); });
}

} // namespace SettingsPage
