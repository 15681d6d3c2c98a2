#include "App/AppModel.h"
#include "App/SettingsPage.h"
#include "Navigation/ModuleBar.h"
#include "Weather/WeatherModel.h"
#include "Weather/WeatherSettings.h"

namespace SettingsPage {

// The Weather pane alone, in the runs that have no combined weather and calendar page.
QWidget* weatherPane(AppModel& model)
{
    return new WeatherSettings(model.weather(), false,
                               [] { ModuleBar::shared().applyVisibility(); });
}

} // namespace SettingsPage
