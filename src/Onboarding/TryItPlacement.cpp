#include "Onboarding/TryItPlacement.h"

#include "Floating/Panels/FloatingPlacement.h"

#include <QList>

#include <algorithm>

namespace TryItPlacement {

namespace {

double overlap(const Platform::ScreenRect& a, const Platform::ScreenRect& b)
{
    const double w = std::min(a.maxX(), b.maxX()) - std::max(a.minX(), b.minX());
    const double h = std::min(a.maxY(), b.maxY()) - std::max(a.minY(), b.minY());
    return w > 0 && h > 0 ? w * h : 0;
}

} // namespace

std::optional<Platform::ScreenRect> besideTour(const Platform::ScreenRect& tool,
                                               const Platform::ScreenRect& tour,
                                               const Platform::ScreenRect& visible)
{
    if (!tool.intersects(tour))
        return tool;
    const auto spot = FloatingPlacement::resolve(tool, visible, {tour});
    if (spot.kind != FloatingPlacement::Kind::overlapFallback)
        return spot.frame;
    // No spot leaves the window whole (a large tool on a small screen): the tool goes to the
    // screen's edge beside the window where it covers the least of it, at the window's top or
    // bottom, so the middle of the page, where its text stands, stays clear.
    constexpr double gap = FloatingPlacement::gap;
    const double w = tool.width;
    const double h = tool.height;
    QList<Platform::ScreenRect> candidates;
    for (const double x : {visible.minX() + gap, visible.maxX() - gap - w}) {
        for (const double y :
             {visible.maxY() - gap - h, visible.minY() + gap, tour.maxY() - h, tour.minY()})
            candidates.append(FloatingPlacement::clamped({x, y, w, h}, visible));
    }
    const Platform::ScreenPoint middle{tour.midX(), tour.midY()};
    std::optional<Platform::ScreenRect> best;
    double least = 0;
    for (const auto& candidate : candidates) {
        if (candidate.contains(middle))
            continue;
        const double covered = overlap(candidate, tour);
        if (!best || covered < least) {
            best = candidate;
            least = covered;
        }
    }
    if (!best || least >= overlap(tool, tour))
        return std::nullopt;
    return best;
}

} // namespace TryItPlacement
