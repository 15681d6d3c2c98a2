#include "Shelf/LiveShelf.h"

#include "AppSupport/RunKinds.h"
#include "Platform/Application.h"
#include "Platform/Log.h"
#include "Platform/Platform.h"
#include "Platform/ProcessInfo.h"
#include "Platform/System.h"
#include "Shelf/MenuBarAllowList.h"
#include "Shelf/OrganizerModel.h"

namespace LiveShelf {

namespace {
bool active = false;

// Asked of the application service, which a test's simulation answers.
bool installedAppRuns()
{
    return Platform::application().isInstanceRunning(RunKinds::shippingBundleIdentifier);
}

void log(const QString& message)
{
    Platform::log().info(QStringLiteral("shelf"), message);
}

QString flag(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}
} // namespace

bool isActive()
{
    return active;
}

void startIfRequested(OrganizerModel& model)
{
    Platform::log().debug(QStringLiteral("launch"), QStringLiteral("LiveShelf.startIfRequested"));
    if (!RunKinds::isPrototypeLaunch() || RunKinds::isShippingApp())
        return;
    auto& process = Platform::process();
    if (process.hasArgument(QStringLiteral("--floating-selftest")) ||
        process.hasArgument(QStringLiteral("--no-live-shelf")))
        return;
    if (installedAppRuns()) {
        log(QStringLiteral("live Shelf refused: the installed Tolvane is running (both would "
                           "rewrite the same menu bar allow-list)"));
        return;
    }
    active = true;
    if (Permission::currentState() != PermissionState::granted)
        Permission::requestAccess();
    model.startScanning();
    const bool fullDiskAccess =
        !Platform::System::isGeneration27OrLater() ||
        FullDiskAccessPermission::currentState() == PermissionState::granted;
    log(QStringLiteral("live Shelf active: accessibility=%1 fullDiskAccess=%2 screenRecording=%3")
            .arg(flag(Permission::currentState() == PermissionState::granted), flag(fullDiskAccess),
                 flag(ScreenRecordingPermission::currentState() == PermissionState::granted)));
}

void stop()
{
    Platform::log().debug(QStringLiteral("launch"), QStringLiteral("LiveShelf.stop"));
    if (!active)
        return;
    OrganizerModel::shared().stopScanning();
    if (Platform::System::isGeneration27OrLater() &&
        FullDiskAccessPermission::currentState() == PermissionState::granted)
        MenuBarAllowList::apply({});
    active = false;
}

} // namespace LiveShelf
