#include "App/SettingsPage.h"

namespace SettingsPage {

QWidget* calendarPane(AppModel&)
{
    return nullptr;
}

} // namespace SettingsPage
