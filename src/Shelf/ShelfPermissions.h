#pragma once

// The three permissions the Shelf depends on. On X11 any client may read and drive other
// windows, so Accessibility and Screen Recording answer from the platform's checks (granted
// there); access to the allow list ("Full Disk Access" in the Shelf's own words) is granted
// exactly while Tolvane hosts the tray items and the list reads. In test-isolation runs the
// "APP_SNAPSHOT_…" variables fix each state. Main thread only.
enum class PermissionState { granted, notGranted };

namespace Permission {
PermissionState currentState();
// Steps the floating panels aside; outside isolated runs asks the platform for trust (on X11
// there is nothing to ask).
void requestAccess();
void openAccessibilitySettings();
} // namespace Permission

namespace ScreenRecordingPermission {
PermissionState currentState();
void openSettings();
// Steps the panels aside, then (outside isolated runs) asks for screen capture.
void requestAccess();
} // namespace ScreenRecordingPermission

namespace FullDiskAccessPermission {
PermissionState currentState();
void openSettings();
} // namespace FullDiskAccessPermission
