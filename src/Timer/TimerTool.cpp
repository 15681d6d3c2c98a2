#include "AppSupport/SettingsTab.h"
#include "Floating/Look/Theme.h"
#include "Floating/Look/WindowHook.h"
#include "Floating/Panels/FloatingToolHost.h"
#include "Floating/Panels/FloatingTools.h"
#include "Floating/Panels/Themed.h"
#include "Floating/Panels/ToolParts.h"
#include "Floating/Panels/ToolServices.h"
#include "Floating/Settings/FloatingToolSections.h"
#include "Timer/FloatingTimerState.h"
#include "Timer/FloatingTimerView.h"
#include "Timer/TimerListView.h"
#include "Timer/TimerModel.h"
#include "Timer/TimerPanelController.h"
#include "Timer/TimerSettings.h"

#include <QKeyEvent>
#include <QPointer>

namespace {

TimerModel& model()
{
    return ToolServices::model<TimerModel>();
}

// The timer list panel's content, for the runs that show it instead of the floating timer.
ListPanelController* listPanel()
{
    auto& controller = TimerPanelController::shared();
    controller.makeContent = [](QObject*) -> QWidget* {
        auto* timer = &ToolServices::model<TimerModel>();
        TimerListView::Hooks hooks;
        hooks.showUsageHints = [] { return ToolServices::current().showsUsageHints(); };
        hooks.openSettings = [] { TimerPanelController::shared().openSettingsEverywhere(); };
        hooks.closePanel = [] { TimerPanelController::shared().hide(); };
        auto* view = new TimerListView(*timer, std::move(hooks));
        ToolServices::current().observeUsageHints(
            view, [view] { view->setShowUsageHints(ToolServices::current().showsUsageHints()); });
        themed(view, ThemeStore::shared());
        floatingPanelTint(view, 12);
        new WindowHook(view);
        return view;
    };
    return &controller;
}

// The floating timer over the app's timer model and the shared floating-timer state; its
// keys are Space and R (and the save card's Escape and Return); Escape otherwise closes it.
FloatingTools::Wiring configure()
{
    TimerModel* timer = &model();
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

// The Timer pane over the app's timer model; the floating tool's section only in runs that
// have the floating timer.
QWidget* settingsPane()
{
    TimerSettings::Hooks hooks;
    hooks.applyVisibility = [] { ToolServices::current().switchTurned(); };
    hooks.floatingSection = [] { return FloatingToolSettingsSection::forPage(SettingsTab::timer); };
    return new TimerSettings(model(), std::move(hooks));
}

} // namespace

template <> ToolParts toolParts<FloatingToolID::timer>()
{
    return withSwitch<ModelSwitch<model, &TimerModel::enabledChanged>>(
        {.configure = configure, .settingsPane = settingsPane, .listPanel = listPanel});
}
