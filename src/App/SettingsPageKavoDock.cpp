#include "App/AppModel.h"
#include "App/SettingsPage.h"
#include "KavoDock/KavoDockSettings.h"
#include "Navigation/ModuleBar.h"

namespace SettingsPage {

// The KavoDock pane: its module switch; a change shows or hides the module's icon and starts or
// stops the drag watch of the menu-bar dock panel.
QWidget* kavoDockPane(AppModel& model)
{
    if (!model.kavoDock())
        return nullptr;
    return new KavoDockSettings(*model.kavoDock(), [] {
        ModuleBar::shared().applyVisibility();
        ModuleBar::shared().applyKavoDockDragMonitor();
    });
}

} // namespace SettingsPage
