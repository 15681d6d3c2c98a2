#include "App/AppModel.h"
#include "App/FloatingToolsSetup.h"
#include "Calendar/CalendarModel.h"
#include "Floating/Panels/FloatingToolHost.h"
#include "Floating/Panels/FloatingTools.h"
#include "Platform/PanelWindows.h"
#include "Platform/Platform.h"
#include "Weather/WeatherListView.h"
#include "Weather/WeatherModel.h"
#include "Weather/WeatherPanelController.h"
#include "WeatherCalendar/EventEditor.h"
#include "WeatherCalendar/FloatingWeatherCalendarView.h"
#include "WeatherCalendar/WeatherCalendarState.h"

#include <QPointer>

namespace FloatingToolsSetup {

namespace {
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
} // namespace

// The weather-and-calendar panel over the app's weather and calendar models and the one panel
// state; its keys go to the state (Escape closes it), the event editor closes with it. The
// weather's own list panel of the builds with one icon per tool lists the app's weather model.
FloatingTools::Wiring configureWeatherCalendar(AppModel& model)
{
    WeatherPanelController::shared().makeContent = [](QObject* appModel) -> QWidget* {
        auto* app = qobject_cast<AppModel*>(appModel);
        if (!app)
            return nullptr;
        return new WeatherListView(app->weather());
    };
    WeatherModel* weather = &model.weather();
    CalendarModel* calendar = &model.calendar();
    QPointer<CalendarModel> files(calendar);
    WeatherCalendarState::eventFilePath = [files](const CalendarKit::CalendarEvent& event) {
        return files ? files->eventFilePath(event) : std::nullopt;
    };
    observeOcclusion();
    return {FloatingToolID::weatherCalendar,
            [weather, calendar] {
                return new FloatingWeatherCalendarView(
                    *weather, *calendar, WeatherCalendarState::shared(),
                    &FloatingTools::host(FloatingToolID::weatherCalendar).layout());
            },
            [calendar](const QKeyEvent& event) {
                return WeatherCalendarState::shared().handleKey(event, *calendar);
            },
            {},
            [] { EventEditor::shared().close(); }};
}

} // namespace FloatingToolsSetup
