#include "Floating/StatusItems.h"

#include "AppSupport/StandIn.h"

StatusItems& StatusItems::shared()
{
    static StatusItems items;
    return items;
}

void StatusItems::installCore()
{
    installed_ = true;
    StandIn::record(QStringLiteral("StatusItems.installCore"));
}
