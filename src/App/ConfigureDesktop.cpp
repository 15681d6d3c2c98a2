#include "App/FloatingToolsSetup.h"

namespace FloatingToolsSetup {

FloatingTools::Wiring configureDesktop(AppModel&)
{
    return placeholder(FloatingToolID::desktop);
}

} // namespace FloatingToolsSetup
