#include "App/AppModel.h"
#include "App/SettingsPage.h"
#include "Floating/Settings/FloatingToolSections.h"
#include "Navigation/ModuleBar.h"
#include "Timer/TimerSettings.h"

namespace SettingsPage {

// The Timer pane over the app's timer model; the floating tool's section only in runs that
// have the floating timer.
QWidget* timerPane(AppModel& model)
{
    TimerSettings::Hooks hooks;
    hooks.applyVisibility = [] { ModuleBar::shared().applyVisibility(); };
    hooks.floatingSection = [] { return FloatingToolSettingsSection::forPage(SettingsTab::timer); };
    return new TimerSettings(model.timer(), std::move(hooks));
}

} // namespace SettingsPage
