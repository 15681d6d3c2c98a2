#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace Platform {

// The modifier bits of a stored key combination. A global combination keeps these masks
// whatever the desktop calls its keys: command is grabbed as Super, option as Alt, control as
// Ctrl and shift as Shift, so a combination never takes an application's Ctrl shortcut away
// unless it asks for control.
namespace HotKeyModifier {
inline constexpr quint32 command = 0x100;
inline constexpr quint32 shift = 0x200;
inline constexpr quint32 option = 0x800;
inline constexpr quint32 control = 0x1000;
inline constexpr quint32 all = command | shift | option | control;
} // namespace HotKeyModifier

// A four-character owner code ("TLNV"), packed as the first character in the high byte.
constexpr quint32 fourCharCode(const char (&code)[5])
{
    return (quint32(quint8(code[0])) << 24) | (quint32(quint8(code[1])) << 16) |
           (quint32(quint8(code[2])) << 8) | quint32(quint8(code[3]));
}

// Keys registered under this signature stand for another program holding them: the self-checks
// take a combination this way to see the app refused, or take one the app gave up to prove it
// is free. On X11 they are grabbed on a connection of their own, so the server judges them
// against the app's grabs as it judges any other client's.
inline constexpr quint32 testSignature = fourCharCode("TEST");

// One hot key to register: the owner's signature and its own identifier for the key, the
// stored virtual key code (by key position, see KeyPositions.h) and the modifier mask above.
struct HotKeyRequest {
    quint32 signature = 0;
    quint32 id = 0;
    quint32 keyCode = 0;
    quint32 modifiers = 0;
};

// A registered hot key; valid until it is unregistered.
using HotKeyRef = quint64;

// System-wide hot keys: key combinations that reach their owner whichever application has the
// keyboard. Each owner (the global shortcuts under "TLNV", the clipboard's own key under
// "CLHP") registers its keys under its signature and installs one handler for that signature;
// a press or release of a key reaches only its signature's handler, so owners never see each
// other's keys. A key held down presses once, until it is released.
//
// A registration is refused when another client already holds the combination, when this
// process already holds it (under any signature but `testSignature`, whose keys count as
// another client's), or when the key has no position this layer knows. Main thread only; handlers
// are called on the main thread.
class HotKeys {
public:
    using Handler = std::function<void(quint32 id, bool pressed)>;
    virtual ~HotKeys() = default;

    // Registers every request of one pass together (the system is asked once for all of
    // them); gives, in the same order, the reference of each registered key or none for a
    // refused one. A refused key holds nothing.
    virtual QList<std::optional<HotKeyRef>>
    registerHotKeys(const QList<HotKeyRequest>& requests) = 0;
    std::optional<HotKeyRef> registerHotKey(quint32 signature, quint32 id, quint32 keyCode,
                                            quint32 modifiers)
    {
        return registerHotKeys({HotKeyRequest{signature, id, keyCode, modifiers}}).value(0);
    }
    // Releases a key; an unknown or already released reference is ignored.
    virtual void unregisterHotKey(HotKeyRef ref) = 0;
    // The handler of a signature's keys (replacing an earlier one); an empty one removes it.
    // Keys of a signature without a handler stay registered but perform nothing.
    virtual void setHandler(quint32 signature, Handler handler) = 0;

    // What the current keyboard layout prints on the key at this position without modifiers,
    // upper-cased ("1", "V", "Ä"); none when the layout gives no printable text for it.
    // Read anew on every call, so names follow a layout switch.
    virtual std::optional<QString> layoutKeyName(quint32 keyCode) const = 0;
};

} // namespace Platform
