#include "App/AppModel.h"
#include "App/SettingsFloatingToolRules.h"
#include "App/SettingsFloatingToolSections.h"
#include "App/SettingsPage.h"
#include "Calculator/CalculatorSettings.h"
#include "Floating/Look/Theme.h"
#include "Floating/Panels/FloatingToolSettings.h"
#include "Navigation/ModuleBar.h"

namespace SettingsPage {

// The Calculator pane over the app's calculator model; the separator and the floating tool's
// section only in runs that have the floating calculator.
QWidget* calculatorPane(AppModel& model)
{
    CalculatorSettings::Hooks hooks;
    hooks.applyVisibility = [] { ModuleBar::shared().applyVisibility(); };
    hooks.floatingSection = []() -> QWidget* {
        const auto tool = FloatingToolRules::sectionTool(SettingsTab::calculator);
        if (!tool)
            return nullptr;
        return new FloatingToolSettingsSection(*tool, FloatingToolSettings::shared(),
                                               ThemeStore::shared());
    };
    return new CalculatorSettings(model.calculator(), std::move(hooks));
}

} // namespace SettingsPage
