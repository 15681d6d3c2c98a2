#include "AppSupport/SettingsTab.h"
#include "Currency/CurrencyListView.h"
#include "Currency/CurrencyModel.h"
#include "Currency/CurrencyPanelController.h"
#include "Currency/CurrencySettings.h"
#include "Currency/FloatingCurrencyState.h"
#include "Currency/FloatingCurrencyView.h"
#include "Floating/Look/Theme.h"
#include "Floating/Look/WindowHook.h"
#include "Floating/Panels/FloatingToolHost.h"
#include "Floating/Panels/FloatingTools.h"
#include "Floating/Panels/Themed.h"
#include "Floating/Panels/ToolParts.h"
#include "Floating/Panels/ToolServices.h"
#include "Floating/Settings/FloatingToolSections.h"

#include <QKeyEvent>

namespace {

CurrencyModel& model()
{
    return ToolServices::model<CurrencyModel>();
}

// The currency list panel of the runs that show it instead of the floating converter.
ListPanelController* listPanel()
{
    auto& controller = CurrencyPanelController::shared();
    controller.makeContent = [](QObject*) -> QWidget* {
        auto* currency = &ToolServices::model<CurrencyModel>();
        CurrencyListView::Hooks hooks;
        hooks.showUsageHints = [] { return ToolServices::current().showsUsageHints(); };
        hooks.openSettings = [] { CurrencyPanelController::shared().openSettingsEverywhere(); };
        hooks.closePanel = [] { CurrencyPanelController::shared().hide(); };
        auto* view = new CurrencyListView(*currency, std::move(hooks));
        ToolServices::current().observeUsageHints(
            view, [view] { view->setShowUsageHints(ToolServices::current().showsUsageHints()); });
        themed(view, ThemeStore::shared());
        floatingPanelTint(view, 12);
        new WindowHook(view);
        return view;
    };
    return &controller;
}

// The floating converter over the app's currency model and the run's shared active currency.
// Escape closes it (no cancel handler); the only key it takes is Ctrl+C, which copies the typed
// amount also while no field holds the keyboard.
FloatingTools::Wiring configure()
{
    CurrencyModel* currency = &model();
    return {
        FloatingToolID::currency,
        [currency] { return new FloatingCurrencyView(*currency, FloatingCurrencyState::shared()); },
        [](const QKeyEvent& event) {
            if (event.key() != Qt::Key_C || event.modifiers() != Qt::ControlModifier)
                return false;
            FloatingPanel* panel = FloatingTools::host(FloatingToolID::currency).panel();
            QWidget* content = panel ? panel->contentView() : nullptr;
            auto* view = qobject_cast<FloatingCurrencyView*>(content);
            if (!view && content)
                view = content->findChild<FloatingCurrencyView*>();
            if (!view)
                return false;
            view->copyActive();
            return true;
        },
        {},
        {}};
}

// The Currency pane over the app's currency model; the floating tool's section only in runs
// that have the floating converter.
QWidget* settingsPane()
{
    CurrencySettings::Hooks hooks;
    hooks.applyVisibility = [] { ToolServices::current().switchTurned(); };
    hooks.floatingSection = [] {
        return FloatingToolSettingsSection::forPage(SettingsTab::currency);
    };
    return new CurrencySettings(model(), std::move(hooks));
}

} // namespace

template <> ToolParts toolParts<FloatingToolID::currency>()
{
    return withSwitch<FilteredModelSwitch<model, &CurrencyModel::changed>>(
        {.configure = configure, .settingsPane = settingsPane, .listPanel = listPanel});
}
