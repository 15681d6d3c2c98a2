#include "App/SettingsPage.h"

namespace SettingsPage {

QWidget* keyboardPane(AppModel&)
{
    return nullptr;
}

} // namespace SettingsPage
