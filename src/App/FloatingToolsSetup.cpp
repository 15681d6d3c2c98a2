#include "App/FloatingToolsSetup.h"

#include "AppSupport/StandIn.h"

namespace FloatingToolsSetup {
void configure(AppModel&)
{
    StandIn::record(QStringLiteral("FloatingTools.configure"));
}
} // namespace FloatingToolsSetup
