#include "App/AppModel.h"
#include "App/SettingsFloatingToolRules.h"
#include "App/SettingsFloatingToolSections.h"
#include "App/SettingsPage.h"
#include "Floating/Look/Theme.h"
#include "Floating/Panels/FloatingToolSettings.h"
#include "Navigation/ModuleBar.h"
#include "Timer/TimerSettings.h"

namespace SettingsPage {

// The Timer pane over the app's timer model; the floating tool's section only in runs that
// have the floating timer.
QWidget* timerPane(AppModel& model)
{
    TimerSettings::Hooks hooks;
    hooks.applyVisibility = [] { ModuleBar::shared().applyVisibility(); };
    hooks.floatingSection = []() -> QWidget* {
        const auto tool = FloatingToolRules::sectionTool(SettingsTab::timer);
        if (!tool)
            return nullptr;
        return new FloatingToolSettingsSection(*tool, FloatingToolSettings::shared(),
                                               ThemeStore::shared());
    };
    return new TimerSettings(model.timer(), std::move(hooks));
}

} // namespace SettingsPage
