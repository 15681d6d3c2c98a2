#include "Floating/Panels/ToolParts.h"
#include "Floating/Panels/ToolServices.h"
#include "KavoDock/KavoDockModel.h"
#include "KavoDock/KavoDockPanel.h"
#include "KavoDock/KavoDockSettings.h"

// The Kavo Dock page: its module switch; a turn of it shows or hides the module's icon and
// starts or stops the menu-bar dock's drag watch; and the list panel of its module. The switch is
// the menu-bar dock's own, which the bar reads itself, so none is handed in.
template <> ToolParts pageParts<SettingsTab::kavoDock>()
{
    return {
        .settingsPane = []() -> QWidget* {
            return new KavoDockSettings(ToolServices::model<KavoDockModel>(),
                                        [] { ToolServices::current().switchTurned(); });
        },
        .listPanel = []() -> ListPanelController* { return &KavoDockPanelController::shared(); }};
}
