#include "App/AppModel.h"
#include "App/SettingsPage.h"
#include "Privacy/PrivacySettings.h"

namespace SettingsPage {

QWidget* privacyPane(AppModel& model)
{
    return new PrivacySettings(model.privacy());
}

} // namespace SettingsPage
