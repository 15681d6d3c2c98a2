#pragma once

#include <QList>
#include <QString>

#include <optional>

// The app's own modules: the items of its own that the Shelf can place in the menu bar and
// the modules a lock can cover. The status-item registry builds autosave names and
// descriptions from the raw values and creation ranks from the positions, so neither the
// order nor the raw values ever change.
enum class OwnModule {
    organizer,
    clipboard,
    kavoList,
    calendar,
    timer,
    currency,
    calculator,
    worldClock,
    weather,
    kavoDock,
};

namespace OwnModules {
const QList<OwnModule>& allCases();
// The case name, except kavoDock, whose raw value is "ledge".
QString rawValue(OwnModule module);
std::optional<OwnModule> fromRawValue(const QString& raw);
// The place in the declaration order, from 0.
int position(OwnModule module);
} // namespace OwnModules
