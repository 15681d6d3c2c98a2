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

} // namespace Platform
