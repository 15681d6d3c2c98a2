#include "App/FloatingToolsSetup.h"

namespace FloatingToolsSetup {

FloatingTools::Wiring configureWorldClock(AppModel&)
{
    return placeholder(FloatingToolID::worldClock);
}

} // namespace FloatingToolsSetup
