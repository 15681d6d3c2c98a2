#include "Calendar/CalendarModel.h"
#include "Calendar/CalendarPanelController.h"
#include "Calendar/CalendarSettings.h"
#include "Floating/Panels/ToolParts.h"
#include "Floating/Panels/ToolServices.h"

namespace {

CalendarModel& model()
{
    return ToolServices::model<CalendarModel>();
}

// The Calendar pane alone, in the runs whose weather and calendar have pages of their own (in
// the others both pages show Weather & Calendar's).
QWidget* settingsPane()
{
    auto* pane = new CalendarSettings(model(), false);
    pane->moduleSwitchChanged = [] { ToolServices::current().switchTurned(); };
    return pane;
}

} // namespace

// The calendar half of Weather & Calendar: a page and a switch of its own, which the
// navigation and the calendar's menu-bar icon follow.
template <> ToolParts pageParts<SettingsTab::calendar>()
{
    return withSwitch<ModelSwitch<model, &CalendarModel::enabledChanged>>(
        {.settingsPane = settingsPane,
         .listPanel = []() -> ListPanelController* { return &CalendarPanelController::shared(); }});
}
