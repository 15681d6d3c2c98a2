#include "App/FloatingToolsSetup.h"

namespace FloatingToolsSetup {

FloatingTools::Wiring configureKeyboardSounds(AppModel&)
{
    return placeholder(FloatingToolID::keyboard);
}

} // namespace FloatingToolsSetup

namespace FloatingToolsSetup {

FloatingTools::Wiring configureMouseSounds(AppModel&)
{
    return placeholder(FloatingToolID::mouse);
}

} // namespace FloatingToolsSetup
