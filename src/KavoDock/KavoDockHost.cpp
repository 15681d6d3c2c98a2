#include "KavoDock/KavoDockHost.h"

bool KavoDockHost::isInternalShelfDrag(const QString&) const
{
    return false;
}

std::optional<Platform::ScreenRect> KavoDockHost::shelfButtonFrame() const
{
    return std::nullopt;
}

void KavoDockHost::openSettings() {}

bool KavoDockHost::showUsageHints() const
{
    return true;
}
