#pragma once

#include "Floating/StatusItems/OwnModule.h"
#include "Shelf/DiscoveredItem.h"
#include "ShelfKit/MenuBarItemID.h"

#include <QList>

#include <optional>

// The app's own modules as Shelf items: each tracked under "com.tolvane.module.<raw value>"
// with the label "icon", so the user places Tolvane's own icons like other apps' items.
namespace OwnModuleItems {
inline const QString bundlePrefix = QStringLiteral("com.tolvane.module.");

MenuBarItemID itemID(OwnModule module);
// The ten ids in module order.
QList<MenuBarItemID> allItemIDs();
// The module whose id this is exactly; none otherwise.
std::optional<OwnModule> module(const MenuBarItemID& id);
QString displayName(OwnModule module);
// The symbol the module's tile shows.
QString symbol(OwnModule module);
// What the Shelf shows for a module: its name and symbol, this process, no frame.
DiscoveredItem display(OwnModule module);
} // namespace OwnModuleItems
