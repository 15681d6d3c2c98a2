#include "App/SettingsPage.h"

namespace SettingsPage {

QWidget* kavoDockPane(AppModel&)
{
    return nullptr;
}

} // namespace SettingsPage
