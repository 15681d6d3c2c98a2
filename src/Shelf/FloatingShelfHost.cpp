#include "Shelf/FloatingShelfHost.h"

#include <utility>

namespace {
std::shared_ptr<FloatingShelfHost>& installedHost()
{
    static std::shared_ptr<FloatingShelfHost> host;
    return host;
}
} // namespace

void FloatingShelfHost::dismissNavigation() {}

FloatingShelfHost& FloatingShelfHost::current()
{
    static FloatingShelfHost fallback;
    const auto& host = installedHost();
    return host ? *host : fallback;
}

void FloatingShelfHost::install(std::shared_ptr<FloatingShelfHost> host)
{
    installedHost() = std::move(host);
}
