#include "App/FloatingToolsSetup.h"

namespace FloatingToolsSetup {

FloatingTools::Wiring configureCurrency(AppModel&)
{
    return placeholder(FloatingToolID::currency);
}

} // namespace FloatingToolsSetup
