#include "Floating/FloatingTools.h"

#include "AppSupport/StandIn.h"

void FloatingTools::showRequestedAtLaunch()
{
    StandIn::record(QStringLiteral("FloatingTools.showRequestedAtLaunch"));
}
