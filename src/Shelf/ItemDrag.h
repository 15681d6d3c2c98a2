#pragma once

#include "ShelfKit/MenuBarItemID.h"

#include <QString>

#include <optional>

class QMimeData;

// The marker a dragged Shelf tile carries: the JSON of its `MenuBarItemID` as plain text, and
// the same bytes under "application/x-tolvane-shelf-item". Only a drag that carries our own
// type counts as a Shelf drag, so text from another app that happens to look alike does not.
namespace ItemDrag {
inline const QString mimeType = QStringLiteral("application/x-tolvane-shelf-item");
// A fresh drag payload for the item.
QMimeData* mimeData(const MenuBarItemID& id);
// The id a drop carries; none when it is not our own Shelf drag.
std::optional<MenuBarItemID> receive(const QMimeData* data);
// Whether a drag's plain text is a Shelf tile: an object with the strings "bundleID" and
// "itemLabel".
bool isInternalShelfDrag(const QString& plainString);
} // namespace ItemDrag
