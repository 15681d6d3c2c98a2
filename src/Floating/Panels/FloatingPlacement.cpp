#include "Floating/Panels/FloatingPlacement.h"

#include "Floating/Panels/FloatingToolChoices.h"

#include <cmath>

namespace FloatingPlacement {

using Platform::ScreenRect;

namespace {
ScreenRect grown(const ScreenRect& r, double by)
{
    return r.insetBy(-by, -by);
}

bool containsRect(const ScreenRect& outer, const ScreenRect& inner)
{
    return inner.minX() >= outer.minX() && inner.maxX() <= outer.maxX() &&
           inner.minY() >= outer.minY() && inner.maxY() <= outer.maxY();
}

struct Candidate {
    ScreenRect frame;
    Kind kind;
};
} // namespace

ScreenRect clamped(ScreenRect r, const ScreenRect& b)
{
    if (r.maxX() > b.maxX())
        r.x = b.maxX() - r.width;
    if (r.minX() < b.minX())
        r.x = b.minX();
    if (r.maxY() > b.maxY())
        r.y = b.maxY() - r.height;
    if (r.minY() < b.minY())
        r.y = b.minY();
    return r;
}

bool isFree(const ScreenRect& r, const ScreenRect& visible, const QList<ScreenRect>& obstacles)
{
    // Grown by half a point less than the gap, so that a spot exactly one gap away is free.
    if (!containsRect(grown(visible, 0.5), r))
        return false;
    for (const auto& o : obstacles) {
        if (grown(o, gap - 0.5).intersects(r))
            return false;
    }
    return true;
}

Result resolve(const ScreenRect& preferred, const ScreenRect& v, const QList<ScreenRect>& obstacles)
{
    const ScreenRect p = clamped(preferred, v);
    if (isFree(p, v, obstacles))
        return {p, Kind::preferred};

    const double w = p.width;
    const double h = p.height;
    QList<Candidate> candidates;
    auto add = [&](double x, double y, Kind kind) { candidates.append({{x, y, w, h}, kind}); };
    for (const auto& o : obstacles) {
        const double left = o.minX() - gap - w;
        const double right = o.maxX() + gap;
        add(left, o.maxY() - h, Kind::sideBySide);
        add(right, o.maxY() - h, Kind::sideBySide);
        add(left, o.minY(), Kind::sideBySide);
        add(right, o.minY(), Kind::sideBySide);
        add(left, p.minY(), Kind::sideBySide);
        add(right, p.minY(), Kind::sideBySide);
        for (double x : {o.minX(), o.maxX() - w, p.minX(), o.midX() - w / 2}) {
            add(x, o.maxY() + gap, Kind::aboveBelow);
            add(x, o.minY() - gap - h, Kind::aboveBelow);
        }
    }
    for (auto position : FloatingOpeningPositions::standard()) {
        if (position == FloatingOpeningPosition::lastPosition)
            continue;
        const auto o = FloatingOpeningPositions::origin(position, {w, h}, v, gap);
        add(o.x, o.y, Kind::standard);
    }

    const Candidate* best = nullptr;
    double bestScore = 0;
    Candidate chosen{};
    for (auto& c : candidates) {
        c.frame = clamped(c.frame, v);
        if (!isFree(c.frame, v, obstacles))
            continue;
        double score = std::hypot(c.frame.minX() - p.minX(), c.frame.minY() - p.minY());
        if (c.kind == Kind::sideBySide)
            score -= sideBySideBonus;
        if (!best || score < bestScore) {
            best = &c;
            bestScore = score;
            chosen = c;
        }
    }
    if (!best)
        return {p, Kind::overlapFallback};
    return {chosen.frame, chosen.kind};
}

} // namespace FloatingPlacement
