#pragma once

// Pastes at the cursor of the app the user was typing in: when one of our panels holds the
// keyboard it is handed back to that app first (the last other app that was active), then
// Ctrl+V is synthesised. Also asks for the permission to synthesise keys after moving the
// floating panels out of the prompt's way. The waits between the steps run on the main thread's
// event loop, so pasteboard requests from the target are answered meanwhile. Main thread only.

#include "AppSupport/Installed.h"
#include "Platform/ActiveApps.h"

#include <functional>
#include <optional>
#include <utility>

// The waits between a paste's steps: by default a timer on the main thread's loop. Tests install
// a `ScriptedClipboardPasteWaits` to step through them without sleeping;
// `ClipboardPaster::resetForTesting` puts the timer back. Main thread only.
class ClipboardPasteWaits : public Installed<ClipboardPasteWaits> {
public:
    virtual ~ClipboardPasteWaits() = default;
    virtual void wait(int milliseconds, std::function<void()> then);
};

// Waits a test runs as it likes: each is handed to `wait` with what follows it.
class ScriptedClipboardPasteWaits final : public ClipboardPasteWaits {
public:
    using Wait = std::function<void(int milliseconds, std::function<void()> then)>;
    explicit ScriptedClipboardPasteWaits(Wait wait) : wait_(std::move(wait)) {}
    void wait(int milliseconds, std::function<void()> then) override
    {
        wait_(milliseconds, std::move(then));
    }

private:
    Wait wait_;
};

namespace ClipboardPaster {

// The paste key: Ctrl+V.
inline constexpr const char* pasteKeyName = "v";
inline constexpr int beforeKeysMilliseconds = 50;
inline constexpr int handBackChecks = 20;
inline constexpr int handBackCheckMilliseconds = 10;
inline constexpr int handBackSettleMilliseconds = 60;

// Runs `then` after `milliseconds` on the main thread, through the installed
// `ClipboardPasteWaits`.
void wait(int milliseconds, std::function<void()> then);

// From now on the last app other than this one that became active is remembered. Once.
void startTrackingOtherApps();
std::optional<Platform::ActiveApps::App> lastOtherApp();

// Gives the keyboard back to the app the user was typing in when one of our windows (or
// nobody) holds it, as a paste does first, then calls `then`.
void handKeyboardBack(std::function<void()> then);

// Starts a paste and returns at once.
void pasteAtCursor();
// Calls `done` once the keys are posted, or at once without the permission to post them.
void pasteAtCursorAwaiting(std::function<void()> done);
// Posts Ctrl+V to whatever holds the keyboard, then calls `then` once the program pasted into
// has taken the clipboard's content (or a deadline passed), so whatever the caller puts back
// afterwards cannot overtake a slow target's paste. When the frontmost app's window is known
// not to hold the keyboard it is asked to take it, and the keys wait until it has (at most
// `focusChecks` checks). The keys' delivery is confirmed by a round trip to the display; keys
// that could not be sent, or that the target no longer held the keyboard for once the display
// had handled them, are sent once more a moment later.
inline constexpr int resendMilliseconds = 50;
inline constexpr int focusChecks = 50;
inline constexpr int focusCheckMilliseconds = 10;
inline constexpr int takenDeadlineMilliseconds = 2000;
void postPasteKeys(std::function<void()> then = {});
// Whether the paste keys are sent once more after a try: when they could not be sent, or when
// the target window did not hold the keyboard once they had been handled (they may have gone
// elsewhere). `tries` counts the tries made so far; only the first is repeated. An unknown
// focus (no display to ask) counts as held.
bool shouldSendAgain(bool sent, std::optional<bool> targetHeldKeyboard, int tries);

// Steps the floating panels aside; outside isolated runs the system may then ask the user.
void requestAccess();
void openAccessibilitySettings();

void resetForTesting();

} // namespace ClipboardPaster
