#include "App/SettingsPage.h"

namespace SettingsPage {

QWidget* worldClockPane(AppModel&)
{
    return nullptr;
}

} // namespace SettingsPage
