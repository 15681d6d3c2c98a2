#include "App/AppModel.h"
#include "App/FloatingToolsSetup.h"
#include "Calculator/CalculatorModel.h"
#include "Calculator/FloatingCalculatorKeys.h"
#include "Calculator/FloatingCalculatorView.h"
#include "Currency/CurrencyModel.h"

namespace FloatingToolsSetup {

// The floating calculator over the app's calculator model, with the currency model as the
// convert panel's rates. Keys that reach the panel go to the calculator; Escape (a cancel
// request) clears instead of closing, so the tool closes only by Ctrl+W or its close control.
FloatingTools::Wiring configureCalculator(AppModel& model)
{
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
