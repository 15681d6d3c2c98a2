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
                                               const Platform::ScreenRect& visible,
                                               const QList<Platform::ScreenRect>& keepClear)
{
    const auto meetsKept = [&keepClear](const Platform::ScreenRect& r) {
        return std::any_of(keepClear.cbegin(), keepClear.cend(),
                           [&r](const Platform::ScreenRect& k) { return r.intersects(k); });
    };
    if (!tool.intersects(tour) && !meetsKept(tool))
        return tool;
    QList<Platform::ScreenRect> obstacles{tour};
    obstacles.append(keepClear);
    const auto spot = FloatingPlacement::resolve(tool, visible, obstacles);
    if (spot.kind != FloatingPlacement::Kind::overlapFallback)
        return spot.frame;
    // No spot leaves the window whole (a large tool on a small screen): the tool goes to the
    // screen's edge beside the window where it covers the least of it, at the window's top or
    // bottom, so the middle of the page, where its text stands, stays clear.
    constexpr double gap = FloatingPlacement::gap;
    const double w = tool.width;
    const double h = tool.height;
    // Beside a frame to keep clear, too: a second tool stands next to the first.
    QList<double> xs{visible.minX() + gap, visible.maxX() - gap - w};
    QList<double> ys{visible.maxY() - gap - h, visible.minY() + gap, tour.maxY() - h, tour.minY()};
    for (const auto& k : keepClear) {
        xs.append({k.minX() - gap - w, k.maxX() + gap, k.minX(), k.maxX() - w});
        ys.append({k.minY() - gap - h, k.maxY() + gap, k.minY(), k.maxY() - h});
    }
    QList<Platform::ScreenRect> candidates;
    for (const double x : xs) {
        for (const double y : ys)
            candidates.append(FloatingPlacement::clamped({x, y, w, h}, visible));
    }
    const Platform::ScreenPoint middle{tour.midX(), tour.midY()};
    std::optional<Platform::ScreenRect> best;
    double least = 0;
    for (const auto& candidate : candidates) {
        if (candidate.contains(middle) || meetsKept(candidate))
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
