#include "Navigation/GlobalShortcutsHost.h"

#include "Navigation/CapsuleNavigation.h"
#include "Navigation/GlobalShortcuts.h"
#include "Navigation/NavigationLinks.h"

void GlobalShortcutsHost::perform(ShortcutAction action)
{
    if (const auto position = ShortcutActions::quickPastePosition(action)) {
        if (const auto& paste = NavigationLinks::shared().quickPaste)
            paste(*position);
        return;
    }
    if (action == ShortcutAction::navigation) {
        auto& navigation = CapsuleNavigation::shared();
        if (navigation.isPanelVisible())
            navigation.dismiss();
        else
            navigation.show(false);
        return;
    }
    if (const auto tool = ShortcutActions::tool(action))
        GlobalShortcuts::toggle(*tool);
}
