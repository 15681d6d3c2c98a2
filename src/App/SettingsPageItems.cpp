#include "App/AppModel.h"
#include "App/SettingsPage.h"
#include "Shelf/ItemsSettings.h"

namespace SettingsPage {

QWidget* itemsPane(AppModel& model)
{
    return new ItemsSettings(model.organizer());
}

} // namespace SettingsPage
