#include "KavoDock/KavoDockHost.h"

#include <utility>

namespace {
std::shared_ptr<KavoDockHost>& installedHost()
{
    static std::shared_ptr<KavoDockHost> host;
    return host;
}
} // namespace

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

KavoDockHost& KavoDockHost::current()
{
    static KavoDockHost fallback;
    const auto& host = installedHost();
    return host ? *host : fallback;
}

void KavoDockHost::install(std::shared_ptr<KavoDockHost> host)
{
    installedHost() = std::move(host);
}
