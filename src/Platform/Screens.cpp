#include "Platform/Screens.h"

namespace Platform {

std::optional<Screens::Screen> Screens::screenContaining(ScreenPoint point) const
{
    const auto all = screens();
    for (const auto& screen : all) {
        if (screen.frame.contains(point))
            return screen;
    }
    if (all.isEmpty())
        return std::nullopt;
    return all.first();
}

} // namespace Platform
