#include "Shelf/ShelfPermissions.h"

#include "AppSupport/AppStoreOverride.h"
#include "Floating/Panels/SystemPrompt.h"
#include "Platform/MenuBarItems.h"
#include "Platform/Permissions.h"
#include "Platform/Platform.h"
#include "Platform/ProcessInfo.h"
#include "Shelf/MenuBarAllowList.h"

#include <QUrl>

#include <optional>

namespace {

std::optional<PermissionState> overridden(const char* variable)
{
    if (!AppStoreOverride::isOverridden())
        return std::nullopt;
    const auto value = Platform::process().rawEnvironmentValue(QString::fromLatin1(variable));
    if (!value)
        return std::nullopt;
    return *value == QStringLiteral("granted") ? PermissionState::granted
                                               : PermissionState::notGranted;
}

PermissionState state(bool granted)
{
    return granted ? PermissionState::granted : PermissionState::notGranted;
}

void open(const char* url)
{
    SystemPrompt::openSettings(QUrl(QString::fromLatin1(url)));
}

} // namespace

namespace Permission {

PermissionState currentState()
{
    if (auto fixed = overridden("APP_SNAPSHOT_PERMISSION"))
        return *fixed;
    return state(Platform::permissions().isAccessibilityTrusted());
}

void requestAccess()
{
    // On X11 trust needs no prompt, and the panels stay where they are.
    SystemPrompt::stepAside(Platform::permissions().accessibilityRequestShows());
}

void openAccessibilitySettings()
{
    open("x-apple.systempreferences:com.apple.preference.security?Privacy_Accessibility");
}

} // namespace Permission

namespace ScreenRecordingPermission {

PermissionState currentState()
{
    if (auto fixed = overridden("APP_SNAPSHOT_SCREEN_PERMISSION"))
        return *fixed;
    return state(Platform::permissions().isScreenCaptureGranted());
}

void openSettings()
{
    open("x-apple.systempreferences:com.apple.preference.security?Privacy_ScreenCapture");
}

void requestAccess()
{
    SystemPrompt::stepAside();
}

} // namespace ScreenRecordingPermission

namespace FullDiskAccessPermission {

PermissionState currentState()
{
    if (auto fixed = overridden("APP_SNAPSHOT_FDA_PERMISSION"))
        return *fixed;
    // Only the host of the tray items can keep an app's items out of the bar.
    const auto items = Platform::installed().menuBarItems;
    if (!items || !items->isHosting())
        return PermissionState::notGranted;
    return state(MenuBarAllowList::read().has_value());
}

void openSettings()
{
    open("x-apple.systempreferences:com.apple.preference.security?Privacy_AllFiles");
}

} // namespace FullDiskAccessPermission
