#include "App/FloatingToolsSetup.h"

namespace FloatingToolsSetup {

FloatingTools::Wiring configureKavoLaunch(AppModel&)
{
    return placeholder(FloatingToolID::kavoLaunch);
}

} // namespace FloatingToolsSetup
