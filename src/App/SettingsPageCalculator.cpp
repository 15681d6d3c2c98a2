#include "App/AppModel.h"
#include "App/SettingsPage.h"
#include "Calculator/CalculatorSettings.h"
#include "Floating/Settings/FloatingToolSections.h"
#include "Navigation/ModuleBar.h"

namespace SettingsPage {

// The Calculator pane over the app's calculator model; the separator and the floating tool's
// section only in runs that have the floating calculator.
QWidget* calculatorPane(AppModel& model)
{
    CalculatorSettings::Hooks hooks;
    hooks.applyVisibility = [] { ModuleBar::shared().applyVisibility(); };
    hooks.floatingSection = [] {
        return FloatingToolSettingsSection::forPage(SettingsTab::calculator);
    };
    return new CalculatorSettings(model.calculator(), std::move(hooks));
}

} // namespace SettingsPage
