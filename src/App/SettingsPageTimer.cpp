#include "App/SettingsPage.h"

namespace SettingsPage {

QWidget* timerPane(AppModel&)
{
    return nullptr;
}

} // namespace SettingsPage
