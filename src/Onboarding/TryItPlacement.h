#pragma once

#include "Platform/Geometry.h"

#include <QList>

#include <optional>

// Where a tool opened from the tour's "Try It" goes: its own frame when that leaves the tour's
// window clear, else the nearest free spot beside, above or below the window (the tour's text
// stays readable, and the window itself never moves for a tool); where none is free, the
// screen edge beside the window where it covers the least of the window, clear of its middle;
// none when no such spot covers less than the tool's own frame. `keepClear` are frames no
// spot may meet: the tour's chapter list, and the tools the tour opened before this one.
namespace TryItPlacement {
std::optional<Platform::ScreenRect> besideTour(const Platform::ScreenRect& tool,
                                               const Platform::ScreenRect& tour,
                                               const Platform::ScreenRect& visible,
                                               const QList<Platform::ScreenRect>& keepClear = {});
} // namespace TryItPlacement
