#include "App/SettingsPage.h"

namespace SettingsPage {

QWidget* currencyPane(AppModel&)
{
    return nullptr;
}

} // namespace SettingsPage
