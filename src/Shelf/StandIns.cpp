#include "Shelf/StandIns.h"

#include "AppSupport/AppStoreOverride.h"
#include "AppSupport/RunKinds.h"
#include "AppSupport/StandIn.h"
#include "Platform/Platform.h"
#include "Platform/ProcessInfo.h"

OrganizerModel& OrganizerModel::shared()
{
    static OrganizerModel model;
    return model;
}

QStringList OrganizerModel::items(Tier) const
{
    return {};
}

void OrganizerModel::startScanning()
{
    StandIn::record(QStringLiteral("OrganizerModel.startScanning"));
}

MenuBarController& MenuBarController::shared()
{
    static MenuBarController controller;
    return controller;
}

void MenuBarController::reconcile()
{
    StandIn::record(QStringLiteral("MenuBarController.reconcile"));
}

void MenuBarController::stop()
{
    StandIn::record(QStringLiteral("MenuBarController.stop"));
}

namespace LiveShelf {

void startIfRequested(OrganizerModel&)
{
    StandIn::record(QStringLiteral("LiveShelf.startIfRequested"));
}

void stop()
{
    StandIn::record(QStringLiteral("LiveShelf.stop"));
}

} // namespace LiveShelf

namespace DumpItems {

void runIfRequested(OrganizerModel&)
{
    StandIn::record(QStringLiteral("DumpItems.runIfRequested"));
    auto& process = Platform::process();
    if (!process.hasArgument(QStringLiteral("--dump-items")))
        return;
    if (!AppStoreOverride::isInTemporaryFolder()) {
        process.writeStandardOutput("DUMPITEMS refused: set APP_STORE to a directory in /tmp\n");
        process.exit(1);
        return;
    }
    process.writeStandardOutput("DUMPITEMS count=0\n");
}

} // namespace DumpItems

namespace MenuBarAllowList {

void apply(const QSet<QString>&)
{
    StandIn::record(QStringLiteral("MenuBarAllowList.apply"));
}

bool read()
{
    return true;
}

} // namespace MenuBarAllowList
