#include "App/SettingsPage.h"

namespace SettingsPage {

QWidget* desktopPane(AppModel&)
{
    return nullptr;
}

} // namespace SettingsPage
