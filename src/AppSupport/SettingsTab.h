#pragma once

#include <QList>
#include <QString>

#include <optional>

// The pages of the settings window, in the order of the tiles: two of the app's own, one per
// tool (AppSupport/Tools.def), and three more; then the test tool's page, in the test programs
// that have it. The raw value is a stored format ("settings.tab") and travels in menus, so it
// never changes.
enum class SettingsTab {
    general,
    items,
#define TOLVANE_TOOL(page, title, symbol, floating, shortcut, navigation, module) page,
#include "AppSupport/Tools.def"
    shortcuts,
    appearance,
    privacy,
#define TOLVANE_TEST_TOOL(page, title, symbol, floating, shortcut, navigation, module) page,
#include "AppSupport/Tools.def"
};

namespace SettingsTabs {
// Every page of this program in declaration order, which is also the order of the tiles.
const QList<SettingsTab>& allCases();
QString rawValue(SettingsTab tab);
// Exactly the raw values, letter case included; anything else is none.
std::optional<SettingsTab> fromRawValue(const QString& raw);
inline QString id(SettingsTab tab)
{
    return rawValue(tab);
}
// Computed on every call: the weather page's title depends on the kind of run.
QString title(SettingsTab tab);
// Whether weather and calendar share one page, Weather & Calendar's: in the shipping app and
// prototype launches, which open one panel for both. In the other runs each has its own page.
bool sharesWeatherCalendarPage();
// Whether `tab` shows that shared page: `weather` or `calendar` while they share it.
bool showsCombinedWeatherCalendar(SettingsTab tab);
// The symbol name of the page's icon.
QString symbol(SettingsTab tab);
} // namespace SettingsTabs
