#include "Floating/Updates.h"

#include "AppSupport/AppStoreOverride.h"
#include "AppSupport/RunKinds.h"
#include "AppSupport/StandIn.h"
#include "Platform/Bundle.h"
#include "Platform/Platform.h"

Updates& Updates::shared()
{
    static Updates updates;
    return updates;
}

bool Updates::feedConfigured()
{
    return Platform::bundle().infoString(QStringLiteral("UpdateFeedURL")).has_value();
}

bool Updates::mayRun()
{
    return feedConfigured() && !AppStoreOverride::isOverridden() &&
           !RunKinds::isDevelopmentBuild() && !RunKinds::isPrototypeLaunch();
}

void Updates::start()
{
    StandIn::record(QStringLiteral("Updates.start"));
    if (mayRun())
        started_ = true;
}

void Updates::checkForUpdates()
{
    StandIn::record(QStringLiteral("Updates.checkForUpdates"));
}
