#pragma once

#include "Platform/Geometry.h"

#include <QList>

// Where a utility's panel goes when other tools are already open: the preferred frame when it
// is free, else the free spot beside, above or below another panel, or a standard spot of the
// screen, nearest to the preferred one, with spots beside another panel favoured. Pure
// functions over content frames in the y-up screen space; the tool host calls them when it
// places a tool that avoids collisions.
namespace FloatingPlacement {

enum class Kind { preferred, sideBySide, aboveBelow, standard, overlapFallback };

struct Result {
    Platform::ScreenRect frame;
    Kind kind = Kind::preferred;
    friend bool operator==(const Result&, const Result&) = default;
};

// Gap kept between a candidate and its obstacle, and the inset of the standard spots.
inline constexpr double gap = 16;
// How much nearer a spot beside another panel counts.
inline constexpr double sideBySideBonus = 400;

Result resolve(const Platform::ScreenRect& preferred, const Platform::ScreenRect& visible,
               const QList<Platform::ScreenRect>& obstacles);
// The rectangle moved, not resized, inside the bounds; one larger than the bounds ends on
// their left and bottom edges.
Platform::ScreenRect clamped(Platform::ScreenRect rect, const Platform::ScreenRect& bounds);
bool isFree(const Platform::ScreenRect& rect, const Platform::ScreenRect& visible,
            const QList<Platform::ScreenRect>& obstacles);

} // namespace FloatingPlacement
