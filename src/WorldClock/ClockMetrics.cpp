#include "WorldClock/ClockMetrics.h"

#include <algorithm>

ClockLayout ClockMetrics::choose(bool horizontal, bool rightEdge, double maxLength, int count)
{
    const double n = std::max(count, 1);
    const double available = std::max(maxLength - controlsLength - controlsGap - 2 * padding, 60.0);
    ClockLayout layout;
    if (horizontal) {
        const double full = underCellWidth * n + underSpacing * (n - 1);
        const double scale = std::max(std::min(available / full, 1.0), 0.75);
        const double total = scale * full;
        layout.metrics = {scale, false, false};
        layout.scrolls = available + 0.5 < total;
        layout.length = std::min(available, total);
        return layout;
    }
    const double under = underCellHeight * n + underSpacing * (n - 1);
    const double below = std::min(available / under, 1.0);
    double total;
    if (below >= 0.8) {
        layout.metrics = {below, false, false};
        total = below * under;
    } else {
        const double side = sideCellHeight * n + sideSpacing * (n - 1);
        const double scale = std::min(available / side, 1.0);
        layout.metrics = {scale, true, rightEdge};
        total = scale * side;
    }
    layout.length = std::min(available, total);
    return layout;
}
