#include "SelfCheck/ShelfLiveCheck.h"

#include "AppSupport/StandIn.h"

namespace ShelfLiveCheck {
void runIfRequested()
{
    StandIn::record(QStringLiteral("ShelfLiveCheck.runIfRequested"));
}
} // namespace ShelfLiveCheck
