#include "App/SettingsPlacement.h"

#include <algorithm>

namespace SettingsPlacement {

std::optional<Platform::ScreenPoint> origin(const Platform::ScreenRect& frame,
                                            Platform::ScreenSize window,
                                            const QList<Platform::Screens::Screen>& screens)
{
    if (screens.isEmpty())
        return std::nullopt;
    const auto touched = std::find_if(screens.begin(), screens.end(), [&](const auto& screen) {
        return screen.frame.intersects(frame);
    });
    const Platform::ScreenRect v =
        (touched != screens.end() ? *touched : screens.first()).visibleFrame;

    double x = frame.maxX() + gap;
    if (x + window.width > v.maxX())
        x = frame.minX() - gap - window.width;
    // Left edge first, so that a window wider than the screen ends flush with the right edge.
    x = std::max(x, v.minX());
    x = std::min(x, v.maxX() - window.width);

    double y = frame.maxY() - window.height;
    // Bottom first, so that a window taller than the screen keeps its top (and title) visible.
    y = std::max(y, v.minY());
    y = std::min(y, v.maxY() - window.height);
    return Platform::ScreenPoint{x, y};
}

std::optional<Platform::ScreenPoint> centred(Platform::ScreenSize window,
                                             const QList<Platform::Screens::Screen>& screens)
{
    if (screens.isEmpty())
        return std::nullopt;
    const Platform::ScreenRect v = screens.first().visibleFrame;
    return Platform::ScreenPoint{v.midX() - window.width / 2, v.midY() - window.height / 2};
}

} // namespace SettingsPlacement
