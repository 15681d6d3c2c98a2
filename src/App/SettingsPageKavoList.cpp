#include "App/SettingsPage.h"

namespace SettingsPage {

QWidget* kavoListPane(AppModel&)
{
    return nullptr;
}

} // namespace SettingsPage
