#include "App/SettingsPage.h"

namespace SettingsPage {

QWidget* kavoLaunchPane(AppModel&)
{
    return nullptr;
}

} // namespace SettingsPage
