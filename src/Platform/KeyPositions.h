#pragma once

#include <QString>

#include <optional>

namespace Platform {

// Stored key combinations name a key by its position on the keyboard with the virtual key
// codes of the ANSI layout (18 is the "1" key, 49 the space bar), whatever the layout prints
// on it. This one table maps those positions to the X11 key codes of the same physical key
// (evdev code + 8) and back. A position without an entry cannot be grabbed, and a key the
// table lacks cannot be recorded.
namespace KeyPositions {

// The X11 key code of a stored position; none for a position the table lacks.
std::optional<quint8> x11KeyCode(quint32 virtualKeyCode);
// The stored position of an X11 key code (a key event's native scan code); none when the key
// has no position in the table (modifier keys among them).
std::optional<quint32> virtualKeyCode(quint32 x11KeyCode);
// What a US layout prints on the key, upper-cased; none for keys that print nothing. The
// simulation names keys with it.
std::optional<QString> usLabel(quint32 virtualKeyCode);

} // namespace KeyPositions

// Stored positions and modifier masks by name, for the default combinations written in code
// (the tools' list, the navigation's and the quick pastes' shortcuts): `key1` with
// `super | alt` is Super+Alt+1. The values are those of the stored format and never change.
namespace StoredKeys {
inline constexpr quint32 key1 = 18;
inline constexpr quint32 key2 = 19;
inline constexpr quint32 key3 = 20;
inline constexpr quint32 key4 = 21;
inline constexpr quint32 key6 = 22;
inline constexpr quint32 key5 = 23;
inline constexpr quint32 key9 = 25;
inline constexpr quint32 key7 = 26;
inline constexpr quint32 key8 = 28;
inline constexpr quint32 key0 = 29;
inline constexpr quint32 space = 49;
// The masks by the key each maps to on Linux: Command is Super, Option Alt, Control Ctrl.
inline constexpr quint32 super = 0x100;
inline constexpr quint32 shift = 0x200;
inline constexpr quint32 alt = 0x800;
inline constexpr quint32 ctrl = 0x1000;
} // namespace StoredKeys

} // namespace Platform
