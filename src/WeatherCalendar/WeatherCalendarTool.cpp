#include "AppSupport/SettingsTab.h"
#include "Calendar/CalendarModel.h"
#include "Floating/Panels/FloatingToolHost.h"
#include "Floating/Panels/FloatingTools.h"
#include "Floating/Panels/ToolParts.h"
#include "Floating/Panels/ToolServices.h"
#include "Platform/PanelWindows.h"
#include "Platform/Platform.h"
#include "Weather/WeatherListView.h"
#include "Weather/WeatherModel.h"
#include "Weather/WeatherPanelController.h"
#include "Weather/WeatherSettings.h"
#include "WeatherCalendar/EventEditor.h"
#include "WeatherCalendar/FloatingWeatherCalendarView.h"
#include "WeatherCalendar/WeatherCalendarSettings.h"
#include "WeatherCalendar/WeatherCalendarState.h"
#include "WeatherCalendar/WeatherCalendarStateHost.h"

#include <QPointer>

#include <memory>

namespace {

WeatherModel& weather()
{
    return ToolServices::model<WeatherModel>();
}

// Keeps `panelOnScreen` true while a panel of the tool is shown and at least partly visible;
// a change of another window leaves it as it is.
void observeOcclusion()
{
    // Once per panel service (tests install new ones).
    static QPointer<Platform::PanelWindows> observed;
    if (observed == &Platform::panelWindows())
        return;
    observed = &Platform::panelWindows();
    QObject::connect(&Platform::panelWindows(), &Platform::PanelWindows::occlusionChanged,
                     &Platform::panelWindows(), [](QWidget* window) {
                         auto* host = FloatingTools::existingHost(FloatingToolID::weatherCalendar);
                         if (!host)
                             return;
                         const auto panels = host->allPanels();
                         if (!window || !panels.contains(window))
                             return;
                         bool onScreen = false;
                         for (FloatingPanel* panel : panels)
                             onScreen = onScreen ||
                                        (panel && Platform::panelWindows().isPartlyVisible(panel));
                         WeatherCalendarState::shared().setPanelOnScreen(onScreen);
                     });
}

// Events open in their own files, which the calendar model knows.
class CalendarFilesHost final : public WeatherCalendarStateHost {
public:
    explicit CalendarFilesHost(CalendarModel* calendar) : calendar_(calendar) {}
    std::optional<QString> eventFilePath(const CalendarKit::CalendarEvent& event) const override
    {
        return calendar_ ? calendar_->eventFilePath(event) : std::nullopt;
    }

private:
    QPointer<CalendarModel> calendar_;
};

// The weather-and-calendar panel over the app's weather and calendar models and the one panel
// state; its keys go to the state (Escape closes it), the event editor closes with it.
FloatingTools::Wiring configure()
{
    WeatherModel* weatherModel = &weather();
    CalendarModel* calendar = &ToolServices::model<CalendarModel>();
    WeatherCalendarStateHost::install(std::make_shared<CalendarFilesHost>(calendar));
    observeOcclusion();
    return {FloatingToolID::weatherCalendar,
            [weatherModel, calendar] {
                return new FloatingWeatherCalendarView(
                    *weatherModel, *calendar, WeatherCalendarState::shared(),
                    &FloatingTools::host(FloatingToolID::weatherCalendar).layout());
            },
            [calendar](const QKeyEvent& event) {
                return WeatherCalendarState::shared().handleKey(event, *calendar);
            },
            {},
            [] { EventEditor::shared().close(); }};
}

// The weather's own list panel of the runs with one icon per tool lists the app's weather model.
ListPanelController* listPanel()
{
    auto& controller = WeatherPanelController::shared();
    controller.makeContent = [](QObject*) -> QWidget* {
        auto* model = &ToolServices::model<WeatherModel>();
        return new WeatherListView(*model);
    };
    return &controller;
}

// The page of the runs with the floating panel is the one page weather and calendar share;
// the other runs have the Weather pane alone, and the calendar a page of its own.
QWidget* settingsPane()
{
    if (SettingsTabs::sharesWeatherCalendarPage())
        return new WeatherCalendarSettings(weather(), ToolServices::model<CalendarModel>());
    return new WeatherSettings(weather(), false, [] { ToolServices::current().switchTurned(); });
}

} // namespace

// The switch the navigation and the menu-bar icon read is the weather's; the calendar half's is
// its page's (CalendarTool.cpp).
template <> ToolParts toolParts<FloatingToolID::weatherCalendar>()
{
    return withSwitch<ModelSwitch<weather, &WeatherModel::enabledChanged>>(
        {.configure = configure, .settingsPane = settingsPane, .listPanel = listPanel});
}
