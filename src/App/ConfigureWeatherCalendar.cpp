#include "App/FloatingToolsSetup.h"

#include "AppSupport/StandIn.h"

namespace FloatingToolsSetup {

FloatingTools::Wiring configureWeatherCalendar(AppModel&)
{
    auto wiring = placeholder(FloatingToolID::weatherCalendar);
    wiring.beforeClose = [] { StandIn::record(QStringLiteral("EventEditor.close")); };
    return wiring;
}

} // namespace FloatingToolsSetup
