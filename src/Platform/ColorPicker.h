#pragma once

#include <QColor>

#include <functional>

namespace Platform {

// The colour picker the Appearance pane opens for a custom colour. `done` runs once, on the
// main thread, with the chosen colour, or not at all when the user cancels.
class ColorPicker {
public:
    virtual ~ColorPicker() = default;
    virtual void pick(const QColor& initial, std::function<void(const QColor&)> done) = 0;
};

} // namespace Platform
