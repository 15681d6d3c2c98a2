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
#include "WeatherCalendar/WeatherCalendarStateHost.h"

#include <QPointer>

#include <memory>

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
    WeatherCalendarStateHost::install(std::make_shared<CalendarFilesHost>(calendar));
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
