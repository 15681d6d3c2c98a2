#pragma once

#include <QList>
#include <QString>

#include <optional>

// The three places the Shelf can keep a menu-bar item: left in the bar, offered in the Shelf
// panel, or out of sight altogether.
enum class Tier { visible, hidden, alwaysHidden };

namespace Tiers {
// visible, hidden, alwaysHidden: the order the settings pane shows them in.
const QList<Tier>& allCases();
// "visible", "hidden", "alwaysHidden": what "Organizer.json" stores.
QString rawValue(Tier tier);
// Exactly the three raw values; the titles and anything else give none.
std::optional<Tier> fromRawValue(const QString& raw);
// "Shown", "Shelved", "Hidden".
QString title(Tier tier);
} // namespace Tiers
