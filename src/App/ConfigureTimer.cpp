#include "App/AppModel.h"
#include "App/FloatingToolsSetup.h"
#include "AppSupport/SettingsTab.h"
#include "Floating/Look/Theme.h"
#include "Floating/Look/Themed.h"
#include "Floating/Look/WindowHook.h"
#include "Floating/Panels/FloatingToolHost.h"
#include "Floating/Panels/FloatingTools.h"
#include "Timer/FloatingTimerState.h"
#include "Timer/FloatingTimerView.h"
#include "Timer/TimerListView.h"
#include "Timer/TimerModel.h"
#include "Timer/TimerPanelController.h"

#include <QKeyEvent>
#include <QPointer>

namespace FloatingToolsSetup {

namespace {
// Closes the list panel, then opens the settings window on the Timer page.
void openTimerSettings()
{
    TimerPanelController::shared().hide();
    FloatingSettingsOpener::current().open(SettingsTab::timer, std::nullopt);
}

// The timer list panel's content, for the runs that show it instead of the floating timer.
void configureTimerListPanel()
{
    auto& controller = TimerPanelController::shared();
    controller.makeContent = [](QObject* appModel) -> QWidget* {
        auto* app = qobject_cast<AppModel*>(appModel);
        if (!app)
            return nullptr;
        TimerListView::Hooks hooks;
        hooks.showUsageHints = [] { return AppModel::shared().showUsageHints(); };
        hooks.openSettings = openTimerSettings;
        hooks.closePanel = [] { TimerPanelController::shared().hide(); };
        auto* view = new TimerListView(app->timer(), std::move(hooks));
        QObject::connect(app, &AppModel::showUsageHintsChanged, view,
                         [view, app] { view->setShowUsageHints(app->showUsageHints()); });
        themed(view, ThemeStore::shared());
        floatingPanelTint(view, 12);
        new WindowHook(view);
        return view;
    };
    controller.keyHandler = [](QKeyEvent* event) {
        if (event->key() == Qt::Key_Comma && (event->modifiers() & Qt::ControlModifier)) {
            openTimerSettings();
            return true;
        }
        return false;
    };
}
} // namespace

// The floating timer over the app's timer model and the shared floating-timer state; its
// keys are Space and R (and the save card's Escape and Return); Escape otherwise closes it.
FloatingTools::Wiring configureTimer(AppModel& model)
{
    configureTimerListPanel();
    TimerModel* timer = &model.timer();
    auto view = std::make_shared<QPointer<FloatingTimerView>>();
    return {FloatingToolID::timer,
            [timer, view] {
                auto* made = new FloatingTimerView(*timer, FloatingTimerState::shared());
                *view = made;
                return made;
            },
            [timer, view](const QKeyEvent& event) {
                if (*view)
                    return (*view)->handleKey(event);
                return FloatingTimerState::handleKey(event, *timer);
            },
            {},
            {}};
}

} // namespace FloatingToolsSetup
