#include "App/SettingsPage.h"

namespace SettingsPage {

QWidget* mousePane(AppModel&)
{
    return nullptr;
}

} // namespace SettingsPage
