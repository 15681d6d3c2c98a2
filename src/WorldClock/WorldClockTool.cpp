#include "AppSupport/SettingsTab.h"
#include "Floating/Panels/FloatingToolHost.h"
#include "Floating/Panels/FloatingTools.h"
#include "Floating/Panels/ToolParts.h"
#include "Floating/Panels/ToolServices.h"
#include "Floating/Settings/FloatingToolSections.h"
#include "WorldClock/FloatingWorldClockView.h"
#include "WorldClock/WorldClockListView.h"
#include "WorldClock/WorldClockModel.h"
#include "WorldClock/WorldClockPanelController.h"
#include "WorldClock/WorldClockSettings.h"

namespace {

WorldClockModel& model()
{
    return ToolServices::model<WorldClockModel>();
}

// The list panel of the runs with one icon per tool lists the same model and follows the
// app's usage-hints switch.
ListPanelController* listPanel()
{
    auto& controller = WorldClockPanelController::shared();
    controller.makeContent = [](QObject*) -> QWidget* {
        auto* worldClock = &ToolServices::model<WorldClockModel>();
        auto* list = new WorldClockListView(*worldClock);
        list->setShowUsageHints(ToolServices::current().showsUsageHints());
        ToolServices::current().observeUsageHints(
            list, [list] { list->setShowUsageHints(ToolServices::current().showsUsageHints()); });
        return list;
    };
    return &controller;
}

// The strip of clocks over the app's world-clock model; no key or Escape handler of its own,
// so Escape closes the tool.
FloatingTools::Wiring configure()
{
    WorldClockModel* worldClock = &model();
    return {FloatingToolID::worldClock,
            [worldClock] {
                return new FloatingWorldClockView(
                    *worldClock, FloatingTools::host(FloatingToolID::worldClock).layout());
            },
            {},
            {},
            {}};
}

// The floating panel's section only where the floating strip is what the user opens.
QWidget* settingsPane()
{
    return new WorldClockSettings(model(),
                                  FloatingToolSettingsSection::forPage(SettingsTab::worldClock),
                                  [] { ToolServices::current().switchTurned(); });
}

} // namespace

template <> ToolParts toolParts<FloatingToolID::worldClock>()
{
    return withSwitch<ModelSwitch<model, &WorldClockModel::enabledChanged>>(
        {.configure = configure, .settingsPane = settingsPane, .listPanel = listPanel});
}
