#include "App/SettingsPage.h"

namespace SettingsPage {

QWidget* itemsPane(AppModel&)
{
    return nullptr;
}

} // namespace SettingsPage
