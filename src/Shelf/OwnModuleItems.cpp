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
    switch (module) {
    case OwnModule::organizer:
        return QStringLiteral("Organizer");
    case OwnModule::clipboard:
        return QStringLiteral("Clipboard");
    case OwnModule::kavoList:
        return QStringLiteral("Kavo List");
    case OwnModule::calendar:
        return QStringLiteral("Calendar");
    case OwnModule::timer:
        return QStringLiteral("Timer");
    case OwnModule::currency:
        return QStringLiteral("Currency");
    case OwnModule::calculator:
        return QStringLiteral("Calculator");
    case OwnModule::worldClock:
        return QStringLiteral("World Clock");
    case OwnModule::weather:
        return QStringLiteral("Weather");
    case OwnModule::kavoDock:
        return QStringLiteral("Kavo Dock");
    }
    return {};
}

QString symbol(OwnModule module)
{
    switch (module) {
    case OwnModule::organizer:
        return QStringLiteral("square.stack.3d.up");
    case OwnModule::clipboard:
        return QStringLiteral("doc.on.clipboard");
    case OwnModule::kavoList:
        return QStringLiteral("character.cursor.ibeam");
    case OwnModule::calendar:
        return QStringLiteral("calendar");
    case OwnModule::timer:
        return QStringLiteral("timer");
    case OwnModule::currency:
        return QStringLiteral("dollarsign.circle");
    case OwnModule::calculator:
        return QStringLiteral("plus.forwardslash.minus");
    case OwnModule::worldClock:
        return QStringLiteral("globe");
    case OwnModule::weather:
        return QStringLiteral("cloud.sun");
    case OwnModule::kavoDock:
        return QStringLiteral("tray.and.arrow.down");
    }
    return {};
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
