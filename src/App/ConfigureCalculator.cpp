#include "App/AppModel.h"
#include "App/FloatingToolsSetup.h"
#include "AppSupport/SettingsTab.h"
#include "Calculator/CalculatorListView.h"
#include "Calculator/CalculatorModel.h"
#include "Calculator/CalculatorPanelController.h"
#include "Calculator/FloatingCalculatorKeys.h"
#include "Calculator/FloatingCalculatorView.h"
#include "Currency/CurrencyModel.h"
#include "Floating/Look/Theme.h"
#include "Floating/Look/Themed.h"
#include "Floating/Look/WindowHook.h"
#include "Floating/Panels/FloatingTools.h"

#include <QKeyEvent>

namespace FloatingToolsSetup {

namespace {
// The calculator list panel of the runs that show it instead of the floating calculator: the
// same calculator model, the currency model's rates for its convert panel.
void configureCalculatorListPanel()
{
    auto& controller = CalculatorPanelController::shared();
    controller.openSettings = [] {
        FloatingSettingsOpener::current().open(SettingsTab::calculator, std::nullopt);
    };
    controller.makeContent = [](QObject* appModel) -> QWidget* {
        auto* app = qobject_cast<AppModel*>(appModel);
        if (!app)
            return nullptr;
        CalculatorListView::Hooks hooks;
        hooks.openSettings = [] { CalculatorPanelController::shared().openSettingsEverywhere(); };
        hooks.closePanel = [] { CalculatorPanelController::shared().hide(); };
        auto* view = new CalculatorListView(app->calculator(), &app->currency(), std::move(hooks));
        themed(view, ThemeStore::shared());
        floatingPanelTint(view, 12);
        new WindowHook(view);
        return view;
    };
    controller.keyHandler = [](QKeyEvent* event) {
        auto* app = qobject_cast<AppModel*>(CalculatorPanelController::shared().appModel());
        return app && CalculatorPanelController::shared().handleKey(*event, app->calculator());
    };
}
} // namespace

// The floating calculator over the app's calculator model, with the currency model as the
// convert panel's rates. Keys that reach the panel go to the calculator; Escape (a cancel
// request) clears instead of closing, so the tool closes only by Ctrl+W or its close control.
FloatingTools::Wiring configureCalculator(AppModel& model)
{
    configureCalculatorListPanel();
    CalculatorModel* calculator = &model.calculator();
    CurrencyModel* currency = &model.currency();
    return {FloatingToolID::calculator,
            [calculator, currency] { return new FloatingCalculatorView(*calculator, currency); },
            [calculator](const QKeyEvent& event) {
                return FloatingCalculatorKeys::handle(event, *calculator);
            },
            [calculator] { FloatingCalculatorKeys::pressClear(*calculator); },
            {}};
}

} // namespace FloatingToolsSetup
