#include "App/AppModel.h"
#include "App/SettingsPage.h"
#include "Currency/CurrencySettings.h"
#include "Floating/Settings/FloatingToolSections.h"
#include "Navigation/ModuleBar.h"

namespace SettingsPage {

// The Currency pane over the app's currency model; the floating tool's section only in runs
// that have the floating converter.
QWidget* currencyPane(AppModel& model)
{
    CurrencySettings::Hooks hooks;
    hooks.applyVisibility = [] { ModuleBar::shared().applyVisibility(); };
    hooks.floatingSection = [] {
        return FloatingToolSettingsSection::forPage(SettingsTab::currency);
    };
    return new CurrencySettings(model.currency(), std::move(hooks));
}

} // namespace SettingsPage
