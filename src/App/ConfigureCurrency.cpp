#include "App/AppModel.h"
#include "App/FloatingToolsSetup.h"
#include "AppSupport/SettingsTab.h"
#include "Currency/CurrencyListView.h"
#include "Currency/CurrencyModel.h"
#include "Currency/CurrencyPanelController.h"
#include "Currency/FloatingCurrencyState.h"
#include "Currency/FloatingCurrencyView.h"
#include "Floating/Look/Theme.h"
#include "Floating/Look/Themed.h"
#include "Floating/Look/WindowHook.h"
#include "Floating/Panels/FloatingToolHost.h"
#include "Floating/Panels/FloatingTools.h"

#include <QKeyEvent>

namespace FloatingToolsSetup {

namespace {
// The currency list panel of the runs that show it instead of the floating converter.
void configureCurrencyListPanel()
{
    auto& controller = CurrencyPanelController::shared();
    controller.openSettings = [] {
        FloatingSettingsOpener::current().open(SettingsTab::currency, std::nullopt);
    };
    controller.makeContent = [](QObject* appModel) -> QWidget* {
        auto* app = qobject_cast<AppModel*>(appModel);
        if (!app)
            return nullptr;
        CurrencyListView::Hooks hooks;
        hooks.showUsageHints = [] { return AppModel::shared().showUsageHints(); };
        hooks.openSettings = [] { CurrencyPanelController::shared().openSettingsEverywhere(); };
        hooks.closePanel = [] { CurrencyPanelController::shared().hide(); };
        auto* view = new CurrencyListView(app->currency(), std::move(hooks));
        QObject::connect(app, &AppModel::showUsageHintsChanged, view,
                         [view, app] { view->setShowUsageHints(app->showUsageHints()); });
        themed(view, ThemeStore::shared());
        floatingPanelTint(view, 12);
        new WindowHook(view);
        return view;
    };
    controller.keyHandler = [](QKeyEvent* event) {
        if (event->key() == Qt::Key_Comma && event->modifiers() == Qt::ControlModifier) {
            CurrencyPanelController::shared().openSettingsEverywhere();
            return true;
        }
        return false;
    };
}
} // namespace

// The floating converter over the app's currency model and the run's shared active currency.
// Escape closes it (no cancel handler); the only key it takes is Ctrl+C, which copies the typed
// amount also while no field holds the keyboard.
FloatingTools::Wiring configureCurrency(AppModel& model)
{
    configureCurrencyListPanel();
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
