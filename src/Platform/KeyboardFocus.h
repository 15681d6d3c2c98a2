#pragma once

// Whether a window holds the keyboard focus, so a synthesised paste goes to the window it is
// meant for and not to whatever took the focus meanwhile. On X11 it asks the server for the
// input focus and looks whether it lies in the window or one of its children; where that cannot
// be told (no X11 display, the simulation) the answer is none and the paste goes ahead as before.
// Used by the clipboard's paste. Main thread only.

#include <QtGlobal>

#include <functional>
#include <optional>

namespace Platform::KeyboardFocus {

// True when the focus is in the top-level window `window`, false when it is elsewhere.
std::optional<bool> isIn(quint64 window);
// Tests answer for the display; null asks the display again.
void setAnswerForTesting(std::function<std::optional<bool>(quint64 window)> answer);

} // namespace Platform::KeyboardFocus
