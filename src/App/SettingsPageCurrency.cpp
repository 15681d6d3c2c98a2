#include "App/AppModel.h"
#include "App/SettingsFloatingToolRules.h"
#include "App/SettingsFloatingToolSections.h"
#include "App/SettingsPage.h"
#include "Currency/CurrencySettings.h"
#include "Floating/Look/Theme.h"
#include "Floating/Panels/FloatingToolSettings.h"
#include "Navigation/ModuleBar.h"

namespace SettingsPage {

// The Currency pane over the app's currency model; the floating tool's section only in runs
// that have the floating converter.
QWidget* currencyPane(AppModel& model)
{
    CurrencySettings::Hooks hooks;
    hooks.applyVisibility = [] { ModuleBar::shared().applyVisibility(); };
    hooks.floatingSection = []() -> QWidget* {
        const auto tool = FloatingToolRules::sectionTool(SettingsTab::currency);
        if (!tool)
            return nullptr;
        return new FloatingToolSettingsSection(*tool, FloatingToolSettings::shared(),
                                               ThemeStore::shared());
    };
    return new CurrencySettings(model.currency(), std::move(hooks));
}

} // namespace SettingsPage
