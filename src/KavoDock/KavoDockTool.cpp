#include "Floating/Panels/ToolParts.h"
#include "Floating/Panels/ToolServices.h"
#include "KavoDock/KavoDockModel.h"
#include "KavoDock/KavoDockSettings.h"

// The Kavo Dock page: its module switch; a turn of it shows or hides the module's icon and
// starts or stops the menu-bar dock's drag watch. A run without the dock's model has no page
// (it shows its title). The switch is the menu-bar dock's own, which the bar reads itself, so
// none is handed in.
template <> ToolParts pageParts<SettingsTab::kavoDock>()
{
    return {.settingsPane = []() -> QWidget* {
        auto* dock = ToolServices::model<KavoDockModel>();
        if (!dock)
            return nullptr;
        return new KavoDockSettings(*dock, [] { ToolServices::current().switchTurned(); });
    }};
}
