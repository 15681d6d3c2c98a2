#include "App/SettingsPage.h"

namespace SettingsPage {

QWidget* privacyPane(AppModel&)
{
    return nullptr;
}

} // namespace SettingsPage
