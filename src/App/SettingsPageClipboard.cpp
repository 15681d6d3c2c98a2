#include "App/SettingsPage.h"

namespace SettingsPage {

QWidget* clipboardPane(AppModel&)
{
    return nullptr;
}

} // namespace SettingsPage
