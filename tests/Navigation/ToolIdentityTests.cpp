#include "AppSupport/SettingsTab.h"
#include "Floating/Panels/FloatingToolID.h"
#include "Floating/StatusItems/OwnModule.h"
#include "Navigation/NavigationState.h"
#include "Navigation/ShortcutAction.h"
#include "Support/SimPlatform.h"

#include <gtest/gtest.h>

// Every raw value below is a stored key (user defaults, the shortcuts record, remembered panel
// places, the settings page last shown) and every position an order the user sees or a
// registration depends on. Adding a tool appends; it never moves or renames one of these.
class ToolIdentity : public SimPlatformTest {};

TEST_F(ToolIdentity, FloatingToolsKeepTheirPlacesNamesAndPlacement)
{
    using E = FloatingCollectionEdge;
    const QList<E> all{E::top, E::bottom, E::left, E::right};
    const QList<E> topAndBottom{E::top, E::bottom};
    struct Case {
        FloatingToolID tool;
        const char* raw;
        const char* title;
        SettingsTab tab;
        bool utility;
        bool avoids;
        QList<E> edges;
    };
    const Case cases[] = {
        {FloatingToolID::calculator, "calculator", "Calculator", SettingsTab::calculator, true,
         true, all},
        {FloatingToolID::currency, "currency", "Currency", SettingsTab::currency, true, true, all},
        {FloatingToolID::worldClock, "worldClock", "World Clock", SettingsTab::worldClock, false,
         false, all},
        {FloatingToolID::timer, "timer", "Timer", SettingsTab::timer, true, true, all},
        {FloatingToolID::weatherCalendar, "weatherCalendar", "Weather & Calendar",
         SettingsTab::weather, false, false, topAndBottom},
        {FloatingToolID::desktop, "desktop", "Desktop", SettingsTab::desktop, false, false, all},
        {FloatingToolID::kavoLaunch, "kavoLaunch", "Kavo Launch", SettingsTab::kavoLaunch, false,
         false, all},
        {FloatingToolID::clipboard, "clipboard", "Clipboard", SettingsTab::clipboard, true, false,
         all},
        {FloatingToolID::kavoList, "kavoList", "Kavo List", SettingsTab::kavoList, true, false,
         all},
        {FloatingToolID::keyboard, "keyboard", "Keyboard", SettingsTab::keyboard, true, true, all},
        {FloatingToolID::mouse, "mouse", "Mouse", SettingsTab::mouse, true, true, all},
    };
    const auto& cases_ = FloatingToolIDs::allCases();
    ASSERT_GE(cases_.size(), qsizetype(std::size(cases)));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(int(c.tool), int(i));
        EXPECT_EQ(cases_[qsizetype(i)], c.tool);
        EXPECT_EQ(FloatingToolIDs::rawValue(c.tool), QLatin1String(c.raw));
        EXPECT_EQ(FloatingToolIDs::fromRawValue(QLatin1String(c.raw)), c.tool);
        EXPECT_EQ(FloatingToolIDs::title(c.tool), QString::fromUtf8(c.title));
        EXPECT_EQ(FloatingToolIDs::settingsTab(c.tool), c.tab);
        EXPECT_EQ(FloatingToolIDs::isUtility(c.tool), c.utility);
        EXPECT_EQ(FloatingToolIDs::avoidsCollisions(c.tool), c.avoids);
        EXPECT_EQ(FloatingToolIDs::allowedEdges(c.tool), c.edges);
        EXPECT_EQ(FloatingToolIDs::hostedCases().contains(c.tool),
                  c.tool != FloatingToolID::kavoList);
    }
    EXPECT_EQ(FloatingToolIDs::fromRawValue(QStringLiteral("Calculator")), std::nullopt);
}

TEST_F(ToolIdentity, SettingsPagesKeepTheirTileOrderNamesAndSymbols)
{
    struct Case {
        SettingsTab tab;
        const char* raw;
        const char* title;
        const char* symbol;
    };
    // The weather page's title in a run that is neither the shipping app nor a prototype.
    const Case cases[] = {
        {SettingsTab::general, "general", "General", "gearshape"},
        {SettingsTab::items, "items", "Shelf", "square.stack.3d.up"},
        {SettingsTab::clipboard, "clipboard", "Clipboard", "doc.on.clipboard"},
        {SettingsTab::kavoList, "kavoList", "Kavo List", "character.cursor.ibeam"},
        {SettingsTab::calendar, "calendar", "Calendar", "calendar"},
        {SettingsTab::timer, "timer", "Timer", "timer"},
        {SettingsTab::currency, "currency", "Currency", "dollarsign.circle"},
        {SettingsTab::calculator, "calculator", "Calculator", "plus.forwardslash.minus"},
        {SettingsTab::kavoDock, "kavoDock", "Kavo Dock", "tray.and.arrow.down"},
        {SettingsTab::worldClock, "worldClock", "World Clock", "globe"},
        {SettingsTab::weather, "weather", "Weather", "cloud.sun"},
        {SettingsTab::desktop, "desktop", "Desktop", "menubar.dock.rectangle"},
        {SettingsTab::kavoLaunch, "kavoLaunch", "Kavo Launch", "square.grid.3x3.square"},
        {SettingsTab::keyboard, "keyboard", "Keyboard", "speaker.wave.2"},
        {SettingsTab::mouse, "mouse", "Mouse", "computermouse"},
        {SettingsTab::shortcuts, "shortcuts", "Keyboard Shortcuts", "keyboard"},
        {SettingsTab::appearance, "appearance", "Appearance", "paintpalette"},
        {SettingsTab::privacy, "privacy", "Privacy", "lock.shield"},
    };
    QList<SettingsTab> order;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw);
        order << c.tab;
        EXPECT_EQ(SettingsTabs::rawValue(c.tab), QLatin1String(c.raw));
        EXPECT_EQ(SettingsTabs::fromRawValue(QLatin1String(c.raw)), c.tab);
        EXPECT_EQ(SettingsTabs::title(c.tab), QString::fromUtf8(c.title));
        EXPECT_EQ(SettingsTabs::symbol(c.tab), QLatin1String(c.symbol));
    }
    // The pages of the tools come before the three that end the tiles; within each run of
    // pages the order above holds.
    QList<SettingsTab> known;
    for (const SettingsTab tab : SettingsTabs::allCases()) {
        if (order.contains(tab))
            known << tab;
    }
    EXPECT_EQ(known, order);
    const auto& tiles = SettingsTabs::allCases();
    EXPECT_EQ(tiles.mid(tiles.size() - 3),
              (QList{SettingsTab::shortcuts, SettingsTab::appearance, SettingsTab::privacy}));
}

// The modules' raw values make the status items' autosave names and their places the creation
// ranks: a module moved or renamed would lose the place the user gave its icon.
TEST_F(ToolIdentity, OwnModulesKeepTheirOrderNamesAndPages)
{
    struct Case {
        OwnModule module;
        const char* raw;
        std::optional<SettingsTab> page;
    };
    const Case cases[] = {
        {OwnModule::organizer, "organizer", std::nullopt},
        {OwnModule::clipboard, "clipboard", SettingsTab::clipboard},
        {OwnModule::kavoList, "kavoList", SettingsTab::kavoList},
        {OwnModule::calendar, "calendar", SettingsTab::calendar},
        {OwnModule::timer, "timer", SettingsTab::timer},
        {OwnModule::currency, "currency", SettingsTab::currency},
        {OwnModule::calculator, "calculator", SettingsTab::calculator},
        {OwnModule::worldClock, "worldClock", SettingsTab::worldClock},
        {OwnModule::weather, "weather", SettingsTab::weather},
        {OwnModule::kavoDock, "ledge", SettingsTab::kavoDock},
    };
    const auto& all = OwnModules::allCases();
    ASSERT_GE(all.size(), qsizetype(std::size(cases)));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(all[qsizetype(i)], c.module);
        EXPECT_EQ(OwnModules::position(c.module), int(i));
        EXPECT_EQ(OwnModules::rawValue(c.module), QLatin1String(c.raw));
        EXPECT_EQ(OwnModules::fromRawValue(QLatin1String(c.raw)), c.module);
        if (c.page) {
            EXPECT_EQ(OwnModules::ofPage(*c.page), c.module);
        }
    }
    for (const SettingsTab page : {SettingsTab::items, SettingsTab::desktop, SettingsTab::keyboard,
                                   SettingsTab::shortcuts}) {
        SCOPED_TRACE(SettingsTabs::rawValue(page).toStdString());
        EXPECT_EQ(OwnModules::ofPage(page), std::nullopt);
    }
    EXPECT_EQ(OwnModules::fromRawValue(QStringLiteral("kavoDock")), std::nullopt);
}

TEST_F(ToolIdentity, ShortcutActionsKeepTheirOrderNamesToolsAndDefaults)
{
    using A = ShortcutAction;
    using T = FloatingToolID;
    struct Case {
        A action;
        const char* raw;
        const char* title;
        std::optional<T> tool;
        KeyCombo combo;
    };
    const Case tools[] = {
        {A::calculator, "calculator", "Calculator", T::calculator, {18, 0x900}},
        {A::worldClock, "worldClock", "World Clock", T::worldClock, {19, 0x900}},
        {A::currency, "currency", "Currency Converter", T::currency, {20, 0x900}},
        {A::timer, "timer", "Timer", T::timer, {21, 0x900}},
        {A::weatherCalendar,
         "weatherCalendar",
         "Weather & Calendar",
         T::weatherCalendar,
         {23, 0x900}},
        {A::clipboard, "clipboard", "Clipboard & Kavo List", T::clipboard, {22, 0x900}},
        {A::desktop, "desktop", "Desktop", T::desktop, {26, 0x900}},
        {A::kavoLaunch, "kavoLaunch", "Kavo Launch", T::kavoLaunch, {28, 0x900}},
    };
    const Case rest[] = {
        {A::navigation, "navigation", "Show / Hide Tolvane navigation", std::nullopt, {49, 0x300}},
        {A::quickPaste1, "quickPaste1", "Paste 2nd newest item", std::nullopt, {18, 0xB00}},
        {A::quickPaste2, "quickPaste2", "Paste 3rd newest item", std::nullopt, {19, 0xB00}},
        {A::quickPaste3, "quickPaste3", "Paste 4th newest item", std::nullopt, {20, 0xB00}},
        {A::quickPaste4, "quickPaste4", "Paste 5th newest item", std::nullopt, {21, 0xB00}},
        {A::quickPaste5, "quickPaste5", "Paste 6th newest item", std::nullopt, {23, 0xB00}},
        {A::quickPaste6, "quickPaste6", "Paste 7th newest item", std::nullopt, {22, 0xB00}},
        {A::quickPaste7, "quickPaste7", "Paste 8th newest item", std::nullopt, {26, 0xB00}},
        {A::quickPaste8, "quickPaste8", "Paste 9th newest item", std::nullopt, {28, 0xB00}},
        {A::quickPaste9, "quickPaste9", "Paste 10th newest item", std::nullopt, {25, 0xB00}},
    };
    const auto check = [](const Case& c, int index) {
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(ShortcutActions::index(c.action), index);
        EXPECT_EQ(ShortcutActions::allCases()[index], c.action);
        EXPECT_EQ(ShortcutActions::rawValue(c.action), QLatin1String(c.raw));
        EXPECT_EQ(ShortcutActions::fromRawValue(QLatin1String(c.raw)), c.action);
        EXPECT_EQ(ShortcutActions::title(c.action), QString::fromUtf8(c.title));
        EXPECT_EQ(ShortcutActions::tool(c.action), c.tool);
        EXPECT_EQ(ShortcutActions::defaultCombo(c.action), c.combo);
    };
    for (size_t i = 0; i < std::size(tools); ++i)
        check(tools[i], int(i));
    // Every tool's action registers before the navigation and the quick pastes, which end the
    // list in this order.
    const int toolCount = int(ShortcutActions::allCases().size() - std::size(rest));
    for (size_t i = 0; i < std::size(rest); ++i)
        check(rest[i], toolCount + int(i));
    EXPECT_EQ(ShortcutActions::forTool(T::kavoList), A::clipboard);
    EXPECT_EQ(ShortcutActions::forTool(T::keyboard), std::nullopt);
    EXPECT_EQ(ShortcutActions::tools().last(), A::navigation);
    EXPECT_EQ(ShortcutActions::quickPaste().size(), 9);
}

TEST_F(ToolIdentity, NavigationItemsKeepTheirOrderTextsAndDestinations)
{
    struct Case {
        NavItem item;
        const char* raw;
        const char* title;
        const char* symbol;
        const char* hint;
        NavDestination destination;
    };
    using D = NavDestination;
    const Case utilities[] = {
        {NavItem::calculator, "calculator", "Calculator", "plus.forwardslash.minus",
         "Calculator with a reusable paper tape", D::toTool(FloatingToolID::calculator)},
        {NavItem::currency, "currency", "Currency Converter", "dollarsign.circle",
         "Convert currencies using current exchange rates", D::toTool(FloatingToolID::currency)},
        {NavItem::worldClock, "worldClock", "World Clock", "globe",
         "Keep track of time around the world", D::toTool(FloatingToolID::worldClock)},
        {NavItem::timer, "timer", "Timer", "timer", "Set countdowns and reminders",
         D::toTool(FloatingToolID::timer)},
        {NavItem::keyboard, "keyboard", "Keyboard", "keyboard", "Turn keyboard sounds on or off",
         D::toTool(FloatingToolID::keyboard)},
        {NavItem::mouse, "mouse", "Mouse", "computermouse", "Turn mouse sounds on or off",
         D::toTool(FloatingToolID::mouse)},
    };
    const Case launch[] = {
        {NavItem::faveApps, "faveApps", "Fave Apps", "square.grid.2x2",
         "Your favorite apps, one click away", D::launch(QStringLiteral("apps"))},
        {NavItem::myFF, "myFF", "My Files & Folders", "star",
         "Favorite files and folders, including cloud ones", D::launch(QStringLiteral("files"))},
        {NavItem::recents, "recents", "Recent Documents", "clock.arrow.circlepath",
         "Documents you opened recently", D::launch(QStringLiteral("recents"))},
    };
    const auto check = [](const Case& c) {
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(NavItems::rawValue(c.item), QLatin1String(c.raw));
        EXPECT_EQ(NavItems::title(c.item), QString::fromUtf8(c.title));
        EXPECT_EQ(NavItems::symbol(c.item), QLatin1String(c.symbol));
        EXPECT_EQ(NavItems::hint(c.item), QString::fromUtf8(c.hint));
        EXPECT_EQ(NavItems::destination(c.item), c.destination);
    };
    QList<NavItem> utilityOrder;
    for (const Case& c : utilities) {
        check(c);
        utilityOrder << c.item;
    }
    QList<NavItem> launchOrder;
    for (const Case& c : launch) {
        check(c);
        launchOrder << c.item;
    }
    const auto& all = NavItems::allCases();
    EXPECT_EQ(all.mid(0, utilityOrder.size()), utilityOrder);
    EXPECT_EQ(all.mid(all.size() - launchOrder.size()), launchOrder);
    EXPECT_EQ(NavCategories::items(NavCategory::utilities).mid(0, utilityOrder.size()),
              utilityOrder);
    EXPECT_EQ(NavCategories::items(NavCategory::kavoLaunch), launchOrder);
}
