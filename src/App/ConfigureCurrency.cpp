#include "App/AppModel.h"
#include "App/FloatingToolsSetup.h"
#include "Currency/CurrencyModel.h"
#include "Currency/FloatingCurrencyState.h"
#include "Currency/FloatingCurrencyView.h"
#include "Floating/Panels/FloatingToolHost.h"

namespace FloatingToolsSetup {

// The floating converter over the app's currency model and the run's shared active currency.
// Escape closes it (no cancel handler); the only key it takes is Ctrl+C, which copies the typed
// amount also while no field holds the keyboard.
FloatingTools::Wiring configureCurrency(AppModel& model)
{
    CurrencyModel* currency = &model.currency();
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

} // namespace FloatingToolsSetup
