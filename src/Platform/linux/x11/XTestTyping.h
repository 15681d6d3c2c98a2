#pragma once

// Typing through XTEST on an Xlib connection the caller owns: BackSpaces and a text, sent so
// that the keyboard state the user has (Shift held, Caps Lock, a latched modifier) leaves the
// text as it is, and that state put back afterwards. Meant to run while the caller holds the
// server grabbed, so nobody else's keys or requests land between its own; it makes round trips
// of its own but never waits for anything else. Also the modifier masks both key services read.

#include <QList>
#include <QString>

#include <bitset>
#include <chrono>
#include <initializer_list>
#include <optional>
#include <vector>

using Display = struct _XDisplay;

namespace Platform::linux_backend::xtest {

// The ModN mask that carries one of these keysyms in the server's modifier map; `fallback`
// when none does.
unsigned int modifierMask(Display* display, std::initializer_list<unsigned long> keysyms,
                          unsigned int fallback);

// The keyboard as the server has it at one moment, which is what `type` starts from.
struct Keyboard {
    unsigned int baseMods = 0;
    unsigned int latchedMods = 0;
    unsigned int lockedMods = 0;
    int group = 0;
    std::bitset<256> down;
    // The server's modifier map: `perModifier` keycodes (0 for none) for each of the eight.
    int perModifier = 0;
    std::vector<unsigned char> modifierKeys;
};

// Done once before the first `readKeyboard`, so that its first call makes no round trip of its
// own for the keyboard extension's number.
void prepareKeyboardReads(Display* display);
// Reads the keyboard in one round trip, whose answer also comes after every event the server
// sent before it (so it stands in for a sync); none when the server has no keyboard extension.
std::optional<Keyboard> readKeyboard(Display* display);

struct Typing {
    // False: nothing was sent (a Control, Alt or Super key is held where XTEST cannot let go
    // of it, so any key would make a chord).
    bool sent = false;
    // Every key pressed, in order, as the display will report them.
    QList<quint32> pressed;
    // Keycodes that got a character of the text for the moment; `restoreSpareKeys` clears them
    // once the apps had time to read the keys.
    QList<quint32> borrowed;
};

// Sends `erase` BackSpaces, then `text` key by key, each character from its key and level
// in the layout group in use, or from a spare keycode mapped to it when the layout lacks it or
// a held key the server will not let go of would change it. `now` is the keyboard as read
// with the server held, and nothing has changed it since.
Typing type(Display* display, const Keyboard& now, int erase, const QString& text);
void restoreSpareKeys(Display* display, const QList<quint32>& keycodes);

// How long a spare key keeps its character: an app reads the mapping when it translates the
// press, which may be a while after it went out.
constexpr std::chrono::milliseconds spareKeyLifetime{1000};

} // namespace Platform::linux_backend::xtest
