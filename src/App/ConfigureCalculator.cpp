#include "App/FloatingToolsSetup.h"

namespace FloatingToolsSetup {

FloatingTools::Wiring configureCalculator(AppModel&)
{
    return placeholder(FloatingToolID::calculator);
}

} // namespace FloatingToolsSetup
