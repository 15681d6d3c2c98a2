#include "AppSupport/SettingsTab.h"

#include "AppSupport/RunKinds.h"
#include "AppSupport/ToolList.h"

#include <array>

namespace SettingsTabs {

namespace {
struct Row {
    SettingsTab tab;
    const char* raw;
    const char* title;
    const char* symbol;
};

constexpr std::array rows{
    Row{SettingsTab::general, "general", "General", "gearshape"},
    Row{SettingsTab::items, "items", "Shelf", "square.stack.3d.up"},
#define TOLVANE_TOOL(page, title, symbol, floating, shortcut, navigation, module)                  \
    Row{SettingsTab::page, #page, title, symbol},
#include "AppSupport/Tools.def"
    Row{SettingsTab::shortcuts, "shortcuts", "Keyboard Shortcuts", "keyboard"},
    Row{SettingsTab::appearance, "appearance", "Appearance", "paintpalette"},
    Row{SettingsTab::privacy, "privacy", "Privacy", "lock.shield"},
#define TOLVANE_TEST_TOOL(page, title, symbol, floating, shortcut, navigation, module)             \
    Row{SettingsTab::page, #page, title, symbol},
#include "AppSupport/Tools.def"
};

// The test tool's page, the last: only a program that has the tool has it.
constexpr std::size_t testPages = 0
#define TOLVANE_TEST_TOOL(page, title, symbol, floating, shortcut, navigation, module) +1
#include "AppSupport/Tools.def"
    ;

bool inProgram(const Row& r)
{
    return static_cast<std::size_t>(r.tab) < rows.size() - testPages || ToolList::hasTestTool();
}

constexpr bool inDeclarationOrder()
{
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (static_cast<std::size_t>(rows[i].tab) != i)
            return false;
    }
    return true;
}
static_assert(inDeclarationOrder());

const Row& row(SettingsTab tab)
{
    return rows[static_cast<size_t>(tab)];
}
} // namespace

const QList<SettingsTab>& allCases()
{
    static const QList<SettingsTab> all = [] {
        QList<SettingsTab> list;
        for (const auto& r : rows) {
            if (inProgram(r))
                list << r.tab;
        }
        return list;
    }();
    return all;
}

QString rawValue(SettingsTab tab)
{
    return QString::fromLatin1(row(tab).raw);
}

std::optional<SettingsTab> fromRawValue(const QString& raw)
{
    for (const auto& r : rows) {
        if (raw == QLatin1String(r.raw) && inProgram(r))
            return r.tab;
    }
    return std::nullopt;
}

QString title(SettingsTab tab)
{
    if (tab == SettingsTab::weather && sharesWeatherCalendarPage())
        return QStringLiteral("Weather & Calendar");
    return QString::fromUtf8(row(tab).title);
}

bool sharesWeatherCalendarPage()
{
    return RunKinds::hasFloatingTools();
}

bool showsCombinedWeatherCalendar(SettingsTab tab)
{
    return (tab == SettingsTab::weather || tab == SettingsTab::calendar) &&
           sharesWeatherCalendarPage();
}

QString symbol(SettingsTab tab)
{
    return QString::fromLatin1(row(tab).symbol);
}

} // namespace SettingsTabs
