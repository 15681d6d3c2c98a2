#include "App/AppModel.h"
#include "App/SettingsPage.h"
#include "Calendar/CalendarSettings.h"
#include "Navigation/ModuleBar.h"

namespace SettingsPage {

QWidget* calendarPane(AppModel& model)
{
    auto* pane = new CalendarSettings(model.calendar(), false);
    pane->moduleSwitchChanged = [] { ModuleBar::shared().applyVisibility(); };
    return pane;
}

} // namespace SettingsPage
