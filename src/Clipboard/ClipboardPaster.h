#pragma once

// Pastes at the cursor of the app the user was typing in: when one of our panels holds the
// keyboard it is handed back to that app first (the last other app that was active), then
// Ctrl+V is synthesised. Also asks for the permission to synthesise keys after moving the
// floating panels out of the prompt's way. The waits between the steps run on the main thread's
// event loop, so pasteboard requests from the target are answered meanwhile. Main thread only.

#include "Platform/ActiveApps.h"

#include <functional>
#include <optional>

namespace ClipboardPaster {

// The paste key: Ctrl+V.
inline constexpr const char* pasteKeyName = "v";
inline constexpr int beforeKeysMilliseconds = 50;
inline constexpr int handBackChecks = 20;
inline constexpr int handBackCheckMilliseconds = 10;
inline constexpr int handBackSettleMilliseconds = 60;

// Runs `then` after `milliseconds` on the main thread. Tests hand in their own to step through
// the waits without sleeping; null puts the timer back.
using Wait = std::function<void(int milliseconds, std::function<void()> then)>;
void wait(int milliseconds, std::function<void()> then);
void setWaitForTesting(Wait wait);

// From now on the last app other than this one that became active is remembered. Once.
void startTrackingOtherApps();
std::optional<Platform::ActiveApps::App> lastOtherApp();

// Starts a paste and returns at once.
void pasteAtCursor();
// Calls `done` once the keys are posted, or at once without the permission to post them.
void pasteAtCursorAwaiting(std::function<void()> done);
// Posts Ctrl+V to whatever holds the keyboard, then calls `then`. When the frontmost app's
// window is known not to hold the keyboard it is asked to take it first; keys that could not
// be sent are sent once more a moment later.
inline constexpr int resendMilliseconds = 50;
void postPasteKeys(std::function<void()> then = {});

// Steps the floating panels aside; outside isolated runs the system may then ask the user.
void requestAccess();
void openAccessibilitySettings();

void resetForTesting();

} // namespace ClipboardPaster
