#pragma once

#include <QPoint>
#include <QString>

#include <atomic>

namespace Platform {

// Synthesised key presses for the paste at the cursor: a key with modifiers around it goes to
// whatever window holds the keyboard, as if typed. Also what the keyboard holds right now, so
// a paste can wait for the user to let go of a shortcut's modifiers, and whether some app has
// asked that no other app sees its keys (secure input; X11 has no such state). Owned by the
// Platform registry; used by the clipboard's paste and quick paste. Main thread only.
class KeyEvents {
public:
    // Modifier flags, combined with `|`.
    enum Modifier : int { shift = 1, control = 2, alt = 4, super = 8 };
    static constexpr int allModifiers = shift | control | alt | super;

    virtual ~KeyEvents() = default;
    // Presses the modifiers, presses and releases the key named by its keysym (`"v"`), then
    // releases the modifiers, with no delay between; returns once the display has handled
    // them (delivered them to the window holding the focus). False when nothing could be sent.
    virtual bool post(const QString& keyName, int modifiers) = 0;
    // The modifiers held on the keyboard now.
    virtual int heldModifiers() const = 0;
    // True while any key at all is down (a shortcut's own key, say).
    virtual bool isAnyKeyDown() const = 0;
    virtual bool isSecureInputActive() const = 0;
    // A left press and release of the display's own pointer at `global` (Qt's global space),
    // which every program and press monitor hears (the self-check's clicks into other
    // windows). The pointer moves there first. False when nothing could be sent.
    virtual bool postClick(QPoint) { return false; }

    // Secure input of this process: while one hold lives (the password prompt is open, a
    // self-check asks for it), `isSecureInputActive()` reads true here, so no key of ours is
    // echoed as a sound or pasted into. Holds count: the last one to go ends it. Other
    // programs never see it: X11 has no such state. Made on the main thread; read anywhere.
    class SecureInputHold {
    public:
        SecureInputHold() { ++holds_; }
        ~SecureInputHold() { --holds_; }
        SecureInputHold(const SecureInputHold&) = delete;
        SecureInputHold& operator=(const SecureInputHold&) = delete;
    };
    static bool isSecureInputHeld() { return holds_.load() > 0; }

private:
    static inline std::atomic<int> holds_{0};
};

} // namespace Platform
