#include "App/SettingsPage.h"

#include "Clipboard/ClipboardPaster.h"
#include "Navigation/GlobalShortcuts.h"
#include "Navigation/ShortcutSettings.h"

namespace SettingsPage {

QWidget* shortcutsPane(AppModel&)
{
    // X11 lets any client paste into another, so the permission line never shows here.
    return new ShortcutSettings(GlobalShortcuts::shared(),
                                [] { ClipboardPaster::requestAccess(); });
}

} // namespace SettingsPage
