#include "App/FloatingToolsSetup.h"

namespace FloatingToolsSetup {

FloatingTools::Wiring configureClipboard(AppModel&)
{
    return placeholder(FloatingToolID::clipboard);
}

} // namespace FloatingToolsSetup
