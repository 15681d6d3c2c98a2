#include "App/AppModel.h"
#include "App/SettingsPage.h"
#include "KavoList/KavoListModel.h"
#include "KavoList/KavoListSettings.h"
#include "KavoList/KavoListSync.h"
#include "Navigation/ModuleBar.h"
#include "Privacy/LockGateView.h"
#include "Privacy/PrivacyLockSection.h"

namespace SettingsPage {

QWidget* kavoListPane(AppModel& model)
{
    AppModel* app = &model;
    return new LockGateView(OwnModule::kavoList, model.privacy(), [app]() -> QWidget* {
        KavoListSettings::Options options;
        options.privacySection = new PrivacyLockSection(app->privacy(), OwnModule::kavoList);
        options.applyModuleVisibility = [] { ModuleBar::shared().applyVisibility(); };
        auto* page = new KavoListSettings(app->kavoList(), app->kavoListSync(), std::move(options));
        page->setFixedWidth(520);
        return page;
    });
}

} // namespace SettingsPage
