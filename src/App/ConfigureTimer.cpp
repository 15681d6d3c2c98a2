#include "App/FloatingToolsSetup.h"

namespace FloatingToolsSetup {

FloatingTools::Wiring configureTimer(AppModel&)
{
    return placeholder(FloatingToolID::timer);
}

} // namespace FloatingToolsSetup
