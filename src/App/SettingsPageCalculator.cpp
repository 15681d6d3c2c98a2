#include "App/SettingsPage.h"

namespace SettingsPage {

QWidget* calculatorPane(AppModel&)
{
    return nullptr;
}

} // namespace SettingsPage
