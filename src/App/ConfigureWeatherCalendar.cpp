#include "App/AppModel.h"
#include "App/FloatingToolsSetup.h"
#include "AppSupport/StandIn.h"
#include "Weather/WeatherListView.h"
#include "Weather/WeatherPanelController.h"

namespace FloatingToolsSetup {

// The combined weather and calendar tool is not built yet: its host holds a placeholder. The
// weather's own list panel of the builds with one icon per tool lists the app's weather model.
FloatingTools::Wiring configureWeatherCalendar(AppModel&)
{
    WeatherPanelController::shared().makeContent = [](QObject* appModel) -> QWidget* {
        auto* app = qobject_cast<AppModel*>(appModel);
        if (!app)
            return nullptr;
        return new WeatherListView(app->weather());
    };
    auto wiring = placeholder(FloatingToolID::weatherCalendar);
    wiring.beforeClose = [] { StandIn::record(QStringLiteral("EventEditor.close")); };
    return wiring;
}

} // namespace FloatingToolsSetup
