#include "AppSupport/SettingsTab.h"
#include "Calculator/CalculatorListView.h"
#include "Calculator/CalculatorModel.h"
#include "Calculator/CalculatorPanelController.h"
#include "Calculator/CalculatorSettings.h"
#include "Calculator/FloatingCalculatorKeys.h"
#include "Calculator/FloatingCalculatorView.h"
#include "Currency/CurrencyModel.h"
#include "Floating/Look/Theme.h"
#include "Floating/Look/WindowHook.h"
#include "Floating/Panels/FloatingTools.h"
#include "Floating/Panels/Themed.h"
#include "Floating/Panels/ToolParts.h"
#include "Floating/Panels/ToolServices.h"
#include "Floating/Settings/FloatingToolSections.h"

#include <QKeyEvent>

namespace {

// The calculator list panel of the runs that show it instead of the floating calculator: the
// same calculator model, the currency model's rates for its convert panel.
ListPanelController* listPanel()
{
    auto& controller = CalculatorPanelController::shared();
    controller.makeContent = [](QObject*) -> QWidget* {
        auto* calculator = &ToolServices::model<CalculatorModel>();
        CalculatorListView::Hooks hooks;
        hooks.openSettings = [] { CalculatorPanelController::shared().openSettingsEverywhere(); };
        hooks.closePanel = [] { CalculatorPanelController::shared().hide(); };
        auto* view = new CalculatorListView(*calculator, &ToolServices::model<CurrencyModel>(),
                                            std::move(hooks));
        themed(view, ThemeStore::shared());
        floatingPanelTint(view, 12);
        new WindowHook(view);
        return view;
    };
    controller.keyHandler = [](QKeyEvent* event) {
        auto* calculator = &ToolServices::model<CalculatorModel>();
        return CalculatorPanelController::shared().handleKey(*event, *calculator);
    };
    return &controller;
}

// The floating calculator over the app's calculator model, with the currency model as the
// convert panel's rates. Keys that reach the panel go to the calculator; Escape (a cancel
// request) clears instead of closing, so the tool closes only by Ctrl+W or its close control.
FloatingTools::Wiring configure()
{
    CalculatorModel* calculator = &ToolServices::model<CalculatorModel>();
    CurrencyModel* currency = &ToolServices::model<CurrencyModel>();
    return {FloatingToolID::calculator,
            [calculator, currency] { return new FloatingCalculatorView(*calculator, currency); },
            [calculator](const QKeyEvent& event) {
                return FloatingCalculatorKeys::handle(event, *calculator);
            },
            [calculator] { FloatingCalculatorKeys::pressClear(*calculator); },
            {}};
}

// The Calculator pane over the app's calculator model; the separator and the floating tool's
// section only in runs that have the floating calculator.
QWidget* settingsPane()
{
    CalculatorSettings::Hooks hooks;
    hooks.applyVisibility = [] { ToolServices::current().switchTurned(); };
    hooks.floatingSection = [] {
        return FloatingToolSettingsSection::forPage(SettingsTab::calculator);
    };
    return new CalculatorSettings(ToolServices::model<CalculatorModel>(), std::move(hooks));
}

CalculatorModel& model()
{
    return ToolServices::model<CalculatorModel>();
}

} // namespace

template <> ToolParts toolParts<FloatingToolID::calculator>()
{
    return withSwitch<FilteredModelSwitch<model, &CalculatorModel::changed>>(
        {.configure = configure, .settingsPane = settingsPane, .listPanel = listPanel});
}
