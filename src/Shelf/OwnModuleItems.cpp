#include "Shelf/OwnModuleItems.h"

#include <QCoreApplication>

namespace OwnModuleItems {

MenuBarItemID itemID(OwnModule module)
{
    return {bundlePrefix + OwnModules::rawValue(module), QStringLiteral("icon")};
}

QList<MenuBarItemID> allItemIDs()
{
    QList<MenuBarItemID> ids;
    for (const auto module : OwnModules::allCases())
        ids.append(itemID(module));
    return ids;
}

std::optional<OwnModule> module(const MenuBarItemID& id)
{
    if (id.itemLabel != QStringLiteral("icon") || !id.bundleID.startsWith(bundlePrefix))
        return std::nullopt;
    return OwnModules::fromRawValue(id.bundleID.mid(bundlePrefix.size()));
}

QString displayName(OwnModule module)
{
    return OwnModules::title(module);
}

QString symbol(OwnModule module)
{
    return OwnModules::symbol(module);
}

DiscoveredItem display(OwnModule module)
{
    return DiscoveredItem{itemID(module),
                          displayName(module),
                          {},
                          symbol(module),
                          QCoreApplication::applicationPid(),
                          {}};
}

} // namespace OwnModuleItems
