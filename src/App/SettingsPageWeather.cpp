#include "App/SettingsPage.h"

namespace SettingsPage {

QWidget* weatherPane(AppModel&)
{
    return nullptr;
}

} // namespace SettingsPage
