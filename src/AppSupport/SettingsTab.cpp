#include "AppSupport/SettingsTab.h"

#include "AppSupport/RunKinds.h"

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
    Row{SettingsTab::clipboard, "clipboard", "Clipboard", "doc.on.clipboard"},
    Row{SettingsTab::kavoList, "kavoList", "Kavo List", "character.cursor.ibeam"},
    Row{SettingsTab::calendar, "calendar", "Calendar", "calendar"},
    Row{SettingsTab::timer, "timer", "Timer", "timer"},
    Row{SettingsTab::currency, "currency", "Currency", "dollarsign.circle"},
    Row{SettingsTab::calculator, "calculator", "Calculator", "plus.forwardslash.minus"},
    Row{SettingsTab::kavoDock, "kavoDock", "Kavo Dock", "tray.and.arrow.down"},
    Row{SettingsTab::worldClock, "worldClock", "World Clock", "globe"},
    Row{SettingsTab::weather, "weather", "Weather", "cloud.sun"},
    Row{SettingsTab::desktop, "desktop", "Desktop", "menubar.dock.rectangle"},
    Row{SettingsTab::kavoLaunch, "kavoLaunch", "Kavo Launch", "square.grid.3x3.square"},
    Row{SettingsTab::keyboard, "keyboard", "Keyboard", "speaker.wave.2"},
    Row{SettingsTab::mouse, "mouse", "Mouse", "computermouse"},
    Row{SettingsTab::shortcuts, "shortcuts", "Keyboard Shortcuts", "keyboard"},
    Row{SettingsTab::appearance, "appearance", "Appearance", "paintpalette"},
    Row{SettingsTab::privacy, "privacy", "Privacy", "lock.shield"},
};

const Row& row(SettingsTab tab)
{
    return rows[static_cast<size_t>(tab)];
}
} // namespace

const QList<SettingsTab>& allCases()
{
    static const QList<SettingsTab> all = [] {
        QList<SettingsTab> list;
        for (const auto& r : rows)
            list << r.tab;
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
        if (raw == QLatin1String(r.raw))
            return r.tab;
    }
    return std::nullopt;
}

QString title(SettingsTab tab)
{
    if (tab == SettingsTab::weather && (RunKinds::isShippingApp() || RunKinds::isPrototypeLaunch()))
        return QStringLiteral("Weather & Calendar");
    return QString::fromUtf8(row(tab).title);
}

QString symbol(SettingsTab tab)
{
    return QString::fromLatin1(row(tab).symbol);
}

} // namespace SettingsTabs
