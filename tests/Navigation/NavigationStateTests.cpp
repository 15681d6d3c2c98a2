#include "Navigation/NavigationState.h"
#include "Navigation/NavigationTestSupport.h"

using S = SettingsTab;
using C = NavCategory;

class NavigationStateTest : public NavigationTest {};

TEST_F(NavigationStateTest, CategoriesFollowTheToolSwitches)
{
    struct Case {
        const char* name;
        QList<S> off;
        QList<C> categories;
    };
    const Case cases[] = {
        {"all on", {}, {C::clipboard, C::desktop, C::weatherCalendar, C::kavoLaunch, C::utilities}},
        {"clipboard off, Kavo List on",
         {S::clipboard},
         {C::clipboard, C::desktop, C::weatherCalendar, C::kavoLaunch, C::utilities}},
        {"both off",
         {S::clipboard, S::kavoList},
         {C::desktop, C::weatherCalendar, C::kavoLaunch, C::utilities}},
        {"weather off, calendar on",
         {S::weather},
         {C::clipboard, C::desktop, C::weatherCalendar, C::kavoLaunch, C::utilities}},
        {"KavoLaunch off",
         {S::kavoLaunch},
         {C::clipboard, C::desktop, C::weatherCalendar, C::utilities}},
        {"every utility off",
         {S::calculator, S::currency, S::worldClock, S::timer, S::keyboard, S::mouse},
         {C::clipboard, C::desktop, C::weatherCalendar, C::kavoLaunch}},
    };
    NavigationState state;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (auto& [member, value] : on_)
            value = true;
        for (auto member : c.off)
            setOn(member, false);
        EXPECT_EQ(state.categories(), c.categories);
    }
    for (auto& [member, value] : on_)
        value = false;
    setOn(S::timer, true);
    setOn(S::mouse, true);
    EXPECT_EQ(state.items(C::utilities), (QList<NavItem>{NavItem::timer, NavItem::mouse}));
    EXPECT_TRUE(state.items(C::kavoLaunch).isEmpty());
}

TEST_F(NavigationStateTest, DesktopRowsFollowItsFolderAndDestinationsDiffer)
{
    NavigationState state;
    EXPECT_TRUE(state.verticalEntries(C::desktop).isEmpty());
    NavigationLinks::shared().desktopCategories = [] {
        return QStringList{QStringLiteral("screenshots"), QStringLiteral("pdfs"),
                           QStringLiteral("bogus")};
    };
    const auto rows = state.verticalEntries(C::desktop);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].id, QStringLiteral("desktop.screenshots"));
    EXPECT_EQ(rows[1].title, QStringLiteral("PDFs"));
    EXPECT_EQ(rows[1].hint, QStringLiteral("Show PDFs on the Desktop"));
    EXPECT_EQ(rows[1].destination, NavDestination::desktop(QStringLiteral("pdfs")));
    EXPECT_EQ(rows[1].item, std::nullopt);
    EXPECT_EQ(NavigationState::verticalDestination(C::desktop), std::nullopt);
    EXPECT_EQ(NavCategories::destination(C::desktop),
              NavDestination::toTool(FloatingToolID::desktop));
    const auto launch = state.verticalEntries(C::kavoLaunch);
    ASSERT_EQ(launch.size(), 3);
    EXPECT_EQ(launch[1].id, QStringLiteral("myFF"));
    EXPECT_EQ(launch[1].destination, NavDestination::launch(QStringLiteral("files")));
}

TEST_F(NavigationStateTest, ExpandingElsewhereClosesTheSoundMenuAndLayoutIsAlwaysStored)
{
    NavigationState state;
    state.setExpanded(C::utilities);
    state.setExpandedSound(SoundUtility::keyboard);
    state.setExpanded(C::utilities);
    EXPECT_EQ(state.expandedSound(), SoundUtility::keyboard);
    state.setExpanded(C::kavoLaunch);
    EXPECT_EQ(state.expandedSound(), std::nullopt);
    auto& defaults = sim.defaults->standardSuite;
    const int writes = defaults.writes;
    state.setLayout(NavLayout::vertical);
    EXPECT_EQ(defaults.writes, writes + 1);
    EXPECT_EQ(defaults.string(NavigationState::layoutKey), QStringLiteral("vertical"));
}

TEST_F(NavigationStateTest, OnlyAPrototypeLaunchReadsTheStoredLayout)
{
    sim.defaults->standardSuite.setString(NavigationState::layoutKey, QStringLiteral("horizontal"));
    EXPECT_EQ(NavigationState().layout(), NavLayout::vertical);
    setArguments({QStringLiteral("--floating-tools")});
    EXPECT_EQ(NavigationState().layout(), NavLayout::horizontal);
    sim.defaults->standardSuite.setString(NavigationState::layoutKey, QStringLiteral("sideways"));
    EXPECT_EQ(NavigationState().layout(), NavLayout::vertical);
}

TEST_F(NavigationStateTest, EveryHintIsOneShortSentence)
{
    // A hint capsule holds one line: the usage hints and the spoken help both read these.
    QStringList hints;
    for (const C category : NavCategories::allCases())
        hints << NavCategories::hint(category);
    for (const NavItem item : NavItems::allCases())
        hints << NavItems::hint(item);
    for (const QString& hint : hints) {
        SCOPED_TRACE(hint.toStdString());
        EXPECT_FALSE(hint.isEmpty());
        EXPECT_FALSE(hint.contains(u'.'));
        EXPECT_LE(hint.size(), 60);
    }
}
