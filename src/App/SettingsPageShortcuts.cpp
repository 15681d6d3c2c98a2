#include "App/SettingsPage.h"

namespace SettingsPage {

QWidget* shortcutsPane(AppModel&)
{
    return nullptr;
}

} // namespace SettingsPage
