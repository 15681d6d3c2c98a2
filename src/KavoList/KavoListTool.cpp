#include "AppSupport/SettingsTab.h"
#include "Floating/Panels/ToolParts.h"
#include "Floating/Panels/ToolServices.h"
#include "Floating/StatusItems/OwnModule.h"
#include "KavoList/KavoListModel.h"
#include "KavoList/KavoListSettings.h"
#include "KavoList/KavoListSync.h"
#include "Privacy/LockGateView.h"
#include "Privacy/PrivacyLockModel.h"
#include "Privacy/PrivacyLockSection.h"

namespace {

KavoListModel& kavoListModel()
{
    return *ToolServices::model<KavoListModel>();
}

// The Kavo List page stands whole behind KavoList's lock, its switch and lock section
// included, so it places its switch itself; no page shows a floating section for Kavo List,
// which lives in the clipboard's window (ClipboardTool.cpp).
QWidget* kavoListPane()
{
    PrivacyLockModel* privacy = ToolServices::model<PrivacyLockModel>();
    return new LockGateView(OwnModule::kavoList, *privacy, [privacy]() -> QWidget* {
        KavoListSettings::Options options;
        options.privacySection = new PrivacyLockSection(*privacy, OwnModule::kavoList);
        options.applyModuleVisibility = [] { ToolServices::current().switchTurned(); };
        auto* page = new KavoListSettings(kavoListModel(), *ToolServices::model<KavoListSync>(),
                                          std::move(options));
        page->setFixedWidth(520);
        return page;
    });
}

} // namespace

template <> ToolParts toolParts<FloatingToolID::kavoList>()
{
    return withSwitch<ModelSwitch<kavoListModel, &KavoListModel::enabledChanged>>(
        {.settingsPane = kavoListPane});
}
