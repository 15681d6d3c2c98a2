#pragma once

#include "Shelf/DiscoveredItem.h"

#include <QPointF>

class MenuBarItemScanner;

// Drags another app's item in Tolvane's bar to a point (left of a divider, where the
// stretched divider keeps it out of sight), for runs where the allow list does not hide. Up to
// five attempts; an attempt counts only when the item's frame changed. Main thread; logs under
// "move".
namespace MenuBarItemMover {
inline constexpr int maxAttempts = 5;
// `destination` is in the scanner's top-left space. True when the item moved.
bool move(const DiscoveredItem& item, QPointF destination, const MenuBarItemScanner& scanner);
} // namespace MenuBarItemMover
