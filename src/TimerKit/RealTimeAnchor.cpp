#include "TimerKit/RealTimeAnchor.h"

#include <cmath>

namespace TimerKit {

double RealTimeAnchor::instant(double wall, qint64 monotonic) const
{
    if (!anchor_)
        return wall;
    return anchor_->wall + double(monotonic - anchor_->monotonic) / 1000.0;
}

double RealTimeAnchor::take(double wall, qint64 monotonic)
{
    double shift = 0;
    if (anchor_) {
        const double moved = wall - instant(wall, monotonic);
        if (std::isfinite(moved) && std::abs(moved) > toleranceSeconds)
            shift = moved;
    }
    anchor_ = Reading{wall, monotonic};
    return shift;
}

} // namespace TimerKit
