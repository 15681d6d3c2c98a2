#include "SelfCheck/Snapshot.h"

#include "AppSupport/AppStoreOverride.h"
#include "AppSupport/StandIn.h"
#include "Platform/Platform.h"
#include "Platform/ProcessInfo.h"

namespace Snapshot {
void runIfRequested(const SelfCheckContext&)
{
    StandIn::record(QStringLiteral("Snapshot.runIfRequested"));
    auto& process = Platform::process();
    if (!process.environmentValue(QStringLiteral("APP_SNAPSHOT")))
        return;
    if (!AppStoreOverride::isOverridden()) {
        // A refusal is no success: the status says so.
        process.writeStandardOutput(refusal);
        process.exit(1);
    }
}
} // namespace Snapshot
