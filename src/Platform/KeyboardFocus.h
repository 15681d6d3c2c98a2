#pragma once

// Whether a window holds the keyboard focus, so a synthesised paste goes to the window it is
// meant for and not to whatever took the focus meanwhile. On X11 it asks the server for the
// input focus and looks whether it lies in the window or one of its children; where that cannot
// be told (no X11 display, the simulation) the answer is none and the paste goes ahead as before.
// Used by the clipboard's paste; tests install a `ScriptedKeyboardFocus`. Main thread only.

#include "FileKit/Installed.h"

#include <QtGlobal>

#include <functional>
#include <optional>
#include <utility>

namespace Platform {

class KeyboardFocus : public Installed<KeyboardFocus> {
public:
    virtual ~KeyboardFocus() = default;

    // True when the focus is in the top-level window `window`, false when it is elsewhere.
    virtual std::optional<bool> isIn(quint64 window) const;
};

// A focus whose answers a test gives in place of the display's.
class ScriptedKeyboardFocus final : public KeyboardFocus {
public:
    explicit ScriptedKeyboardFocus(std::function<std::optional<bool>(quint64 window)> answer)
        : answer_(std::move(answer))
    {}

    std::optional<bool> isIn(quint64 window) const override { return answer_(window); }

private:
    std::function<std::optional<bool>(quint64 window)> answer_;
};

} // namespace Platform
