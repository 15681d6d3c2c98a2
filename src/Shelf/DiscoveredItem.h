#pragma once

#include "ShelfKit/MenuBarItemID.h"

#include <QImage>
#include <QRectF>
#include <QString>

// One menu-bar item of another running app as the last scan saw it. `frame` is in the global
// top-left space (Qt's y-down global coordinates, origin at the primary screen's top left);
// empty when the item's place is not known.
struct DiscoveredItem {
    MenuBarItemID itemID;
    QString appName;
    QImage icon;
    // A system symbol name standing in for an icon (the app's own modules).
    QString symbol;
    qint64 pid = 0;
    QRectF frame;

    bool hasIcon() const { return !icon.isNull() || !symbol.isEmpty(); }
    friend bool operator==(const DiscoveredItem&, const DiscoveredItem&) = default;
};
