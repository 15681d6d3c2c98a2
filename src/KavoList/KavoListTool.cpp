#include "AppSupport/SettingsTab.h"
#include "Floating/Panels/FloatingTools.h"
#include "Floating/Panels/ToolParts.h"
#include "Floating/Panels/ToolServices.h"
#include "Floating/StatusItems/OwnModule.h"
#include "KavoList/KavoListListView.h"
#include "KavoList/KavoListModel.h"
#include "KavoList/KavoListPanelController.h"
#include "KavoList/KavoListSettings.h"
#include "KavoList/KavoListSync.h"
#include "Privacy/LockGateView.h"
#include "Privacy/PrivacyLockModel.h"
#include "Privacy/PrivacyLockSection.h"

namespace {

KavoListModel& kavoListModel()
{
    return ToolServices::model<KavoListModel>();
}

// The Kavo List page stands whole behind KavoList's lock, its switch and lock section
// included, so it places its switch itself; no page shows a floating section for Kavo List,
// which lives in the clipboard's window (ClipboardTool.cpp).
QWidget* kavoListPane()
{
    PrivacyLockModel* privacy = &ToolServices::model<PrivacyLockModel>();
    return new LockGateView(OwnModule::kavoList, *privacy, [privacy]() -> QWidget* {
        KavoListSettings::Options options;
        options.privacySection = new PrivacyLockSection(*privacy, OwnModule::kavoList);
        options.applyModuleVisibility = [] { ToolServices::current().switchTurned(); };
        auto* page = new KavoListSettings(kavoListModel(), ToolServices::model<KavoListSync>(),
                                          std::move(options));
        page->setFixedWidth(520);
        return page;
    });
}

// The list panel of the builds with one icon per tool, behind KavoList's lock.
ListPanelController* listPanel()
{
    KavoListModel* kavoList = &kavoListModel();
    PrivacyLockModel* privacy = &ToolServices::model<PrivacyLockModel>();
    auto& controller = KavoListPanelController::shared();
    controller.makeContent = [kavoList, privacy](QObject*) -> QWidget* {
        return new LockGateView(OwnModule::kavoList, *privacy, [kavoList]() -> QWidget* {
            KavoListListView::Actions actions;
            actions.hide = [] { KavoListPanelController::shared().hide(); };
            actions.openSettings = [] {
                FloatingSettingsOpener::current().open(SettingsTab::kavoList, std::nullopt);
            };
            actions.showUsageHints = [] { return ToolServices::current().showsUsageHints(); };
            return new KavoListListView(*kavoList, std::move(actions));
        });
    };
    return &controller;
}

} // namespace

template <> ToolParts toolParts<FloatingToolID::kavoList>()
{
    return withSwitch<ModelSwitch<kavoListModel, &KavoListModel::enabledChanged>>(
        {.settingsPane = kavoListPane, .listPanel = listPanel});
}
