#pragma once

#include "AppSupport/SettingsTab.h"

#include <QList>
#include <QString>

#include <optional>

// The app's own modules: the items of its own that the Shelf can place in the menu bar and
// the modules a lock can cover: the organizer, then one per page of the tools' list that has
// one (AppSupport/Tools.def, `MODULE`), placed by its number. The status-item registry builds
// autosave names and descriptions from the raw values and creation ranks from the positions,
// so neither the order nor the raw values ever change.
enum class OwnModule {
    organizer = 0,
#define TOLVANE_TOOL(page, title, symbol, floating, shortcut, navigation, module) module
#define MODULE(name, number, raw) name = number,
#include "AppSupport/Tools.def"
};

namespace OwnModules {
const QList<OwnModule>& allCases();
// The raw value its entry in the tools' list gives (kavoDock's is "ledge"); the organizer's is
// its case name.
QString rawValue(OwnModule module);
std::optional<OwnModule> fromRawValue(const QString& raw);
// The place in the declaration order, from 0.
int position(OwnModule module);
// The module of a page of the tools' list; none for a page without one.
std::optional<OwnModule> ofPage(SettingsTab page);
// What the module is called and its symbol: those of its page in the tools' list ("Weather" in
// every run), the organizer's own.
QString title(OwnModule module);
QString symbol(OwnModule module);
} // namespace OwnModules
