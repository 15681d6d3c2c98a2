#include "App/SettingsPage.h"

#include "AppSupport/StandIn.h"
#include "Navigation/GlobalShortcuts.h"
#include "Navigation/ShortcutSettings.h"

namespace SettingsPage {

QWidget* shortcutsPane(AppModel&)
{
    // X11 lets any client paste into another, so the permission line never shows here; the
    // request is only noted until the clipboard's paster takes it over.
    return new ShortcutSettings(GlobalShortcuts::shared(), [] {
        StandIn::record(QStringLiteral("ClipboardPaster.requestAccess"));
    });
}

} // namespace SettingsPage
