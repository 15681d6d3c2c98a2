#include "Floating/Panels/FloatingHitRegion.h"
#include "Floating/Panels/FloatingPanel.h"
#include "Floating/Pieces/HoverHints.h"
#include "Navigation/NavigationTestSupport.h"

#include <QKeyEvent>

using C = NavCategory;
using Focus = NavigationState::Focus;
using Platform::ScreenRect;

class CapsuleNavigationTest : public NavigationTest {
protected:
    void SetUp() override
    {
        NavigationTest::SetUp();
        setIdentity(QStringLiteral("com.varnoli.tolvane"));
        host = std::make_shared<ScriptedCapsuleNavigationHost>();
        host->routeOverride = [this](const NavDestination& d) { routes << d.description(); };
        CapsuleNavigationHost::install(host);
    }
    std::shared_ptr<ScriptedCapsuleNavigationHost> host;
    CapsuleNavigation& nav() { return CapsuleNavigation::shared(); }
    NavigationState& state() { return nav().state(); }
    bool key(int k)
    {
        QKeyEvent event(QEvent::KeyPress, k, Qt::NoModifier);
        return nav().handleKey(event);
    }
    // Installs the main item at `frame` (y-up) in the simulated bar.
    void placeItem(const ScreenRect& frame)
    {
        nav().install();
        auto* item = StatusItems::shared().item(StatusItems::Role::navigation());
        ASSERT_TRUE(item);
        sim.statusBar->place(*item, frame);
    }
    QStringList routes;
};

TEST_F(CapsuleNavigationTest, TheMainItemOpensUnderItselfAndClosesOnOutsideClicksAndEscape)
{
    placeItem({1400, 876, 24, 24});
    auto* item = StatusItems::shared().item(StatusItems::Role::navigation());
    item->button().sendClick(Platform::MouseButton::left);
    ASSERT_TRUE(nav().isOpen());
    EXPECT_EQ(nav().iconMidX(), 1412);
    EXPECT_EQ(nav().panel()->level(), CapsuleNavigation::panelLevel);
    EXPECT_EQ(nav().panel()->windowTitle(), QStringLiteral("Tolvane"));
    // The window starts where the bar ends, the capsules a gap below it, and the window's
    // shadow margins stay on screen beside the item at the screen's right edge.
    const ScreenRect frame = nav().panel()->frame();
    EXPECT_EQ(frame.maxY(), 876);
    EXPECT_EQ(frame.maxY() - CapsuleNavigation::topMargin, 876 - CapsuleNavigation::topGap);
    EXPECT_LE(frame.maxX(), 1440);
    EXPECT_LE(frame.maxX() - CapsuleNavigation::margin, 1440 - CapsuleNavigation::edgeGap);
    EXPECT_TRUE(nav().hasClickMonitor());

    // A click inside the panel keeps it, one elsewhere closes it.
    sim.screens->pointer = {frame.midX(), frame.midY()};
    sim.statusBar->simulateGlobalMouseDown(Platform::MouseButton::left);
    EXPECT_TRUE(nav().isOpen());
    sim.screens->pointer = {1412, 888}; // on the item: its own click toggles
    sim.statusBar->simulateGlobalMouseDown(Platform::MouseButton::left);
    EXPECT_TRUE(nav().isOpen());
    sim.screens->pointer = {100, 100};
    sim.statusBar->simulateGlobalMouseDown(Platform::MouseButton::left);
    EXPECT_FALSE(nav().isOpen());
    EXPECT_FALSE(nav().hasClickMonitor());

    item->button().sendClick(Platform::MouseButton::left);
    state().setFocus(Focus::mainAt(1));
    nav().panel()->cancelOperation(); // Escape
    EXPECT_FALSE(nav().isOpen());
    EXPECT_EQ(state().focus(), std::nullopt);

    // A right click closes the panel and shows the app menu.
    int menus = 0;
    nav().presentAppMenu = [&menus] { ++menus; };
    item->button().sendClick(Platform::MouseButton::left);
    item->button().sendClick(Platform::MouseButton::right);
    EXPECT_FALSE(nav().isOpen());
    EXPECT_EQ(menus, 1);
}

// Presses the app hands its own windows itself reach no display-wide monitor: where they land
// still decides, as for a real click.
TEST_F(CapsuleNavigationTest, APressTheAppHandsAnotherOfItsWindowsClosesThePanel)
{
    placeItem({1400, 876, 24, 24});
    auto& calculator = FloatingTools::host(FloatingToolID::calculator);
    calculator.show();
    ASSERT_TRUE(calculator.panel());
    const auto press = [](QWidget& window, Platform::ScreenPoint point) {
        QWindow* handle = window.windowHandle();
        ASSERT_TRUE(handle);
        const QPointF global =
            Platform::ScreenSpace::toQt(point, Platform::screens().primaryQtGeometry());
        const QPointF local = handle->mapFromGlobal(global);
        QMouseEvent down(QEvent::MouseButtonPress, local, local, global, Qt::LeftButton,
                         Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(handle, &down);
    };
    nav().show(true);
    ASSERT_TRUE(nav().isOpen());
    const ScreenRect inside = nav().panel()->frame();
    press(*nav().panel(), {inside.midX(), inside.midY()});
    EXPECT_TRUE(nav().isOpen()) << "a press on the capsules is theirs";

    // The pointer still rests on the panel: the press's own place counts.
    sim.screens->pointer = {inside.midX(), inside.midY()};
    const ScreenRect other = calculator.panel()->frame();
    press(*calculator.panel(), {other.x + 5, other.y + 5});
    EXPECT_FALSE(nav().isOpen());
    EXPECT_TRUE(calculator.isVisible());
    calculator.close();
}

TEST_F(CapsuleNavigationTest, OpeningThePanelEndsTheItemsHint)
{
    placeItem({1400, 876, 24, 24});
    auto& hints = HoverHints::shared();
    const ScreenRect item{1400, 876, 24, 24};
    sim.screens->pointer = {item.midX(), item.midY()};
    hints.hover(QUuid::createUuid(), QStringLiteral("Open Tolvane"), std::nullopt,
                [item] { return std::optional(item); });
    sim.clock->nowValue = sim.clock->nowValue.addMSecs(HoverHints::delayMilliseconds);
    hints.tick();
    ASSERT_TRUE(hints.shownText().has_value());

    nav().show(true);
    ASSERT_TRUE(nav().isOpen());
    EXPECT_EQ(hints.shownText(), std::nullopt);
    nav().dismiss();
    HoverHints::resetSharedForTesting();
}

TEST_F(CapsuleNavigationTest, AvailableWidthAndTheSideOfTheSubmenus)
{
    struct Case {
        ScreenRect visible;
        std::optional<double> icon;
        double availableWidth;
        bool onLeft;
    };
    const Case cases[] = {
        {{0, 0, 1280, 776}, 1260, 1248, true},
        {{0, 0, 1280, 776}, 20, 1248, false},
        {{0, 0, 340, 776}, std::nullopt, 320, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.visible.description().toStdString());
        sim.screens->list = {{QStringLiteral("sim"), {0, 0, c.visible.width, 800}, c.visible, 1.0}};
        sim.screens->pointer = {10, 10};
        host->iconMidXOverride = [icon = c.icon] { return icon; };
        nav().show(false);
        EXPECT_EQ(state().availableWidth(), c.availableWidth);
        EXPECT_EQ(nav().decidedOnLeft(), c.onLeft) << nav().sideDecision().toStdString();
        QCoreApplication::processEvents();
        EXPECT_EQ(state().submenuOnLeft(), c.onLeft);
        const ScreenRect frame = nav().panel()->frame();
        EXPECT_GE(frame.minX() + CapsuleNavigation::margin, c.visible.minX() + 16);
        EXPECT_LE(frame.maxX() - CapsuleNavigation::margin, c.visible.maxX() - 16 + 0.001);
        EXPECT_GE(frame.minX(), c.visible.minX());
        EXPECT_LE(frame.maxX(), c.visible.maxX() + 0.001);
        EXPECT_LE(frame.maxY(), c.visible.maxY());
        nav().dismiss();
    }
    EXPECT_TRUE(nav().sideDecision().startsWith(QStringLiteral("mainX ")));
    EXPECT_TRUE(nav().sideDecision().endsWith(QStringLiteral(" icon -")));
}

// The dock (its share column included) stands at the top right, under the bar's items: the
// capsules that hang there open beside it, their submenus away from it, and it keeps its spot.
TEST_F(CapsuleNavigationTest, TheCapsulesOpenBesideTheDockNotOverIt)
{
    struct Kept final : FloatingKeptClearPanels {
        QList<ScreenRect> list;
        QList<ScreenRect> frames() const override { return list; }
    };
    auto kept = std::make_shared<Kept>();
    kept->list = {{1100, 700, 324, 166}};
    FloatingKeptClearPanels::install(kept);
    placeItem({1400, 876, 24, 24});
    nav().show(true);
    ASSERT_TRUE(nav().isOpen());
    const ScreenRect frame = nav().panel()->frame();
    const ScreenRect content{
        frame.x + CapsuleNavigation::margin, frame.y + CapsuleNavigation::margin,
        frame.width - 2 * CapsuleNavigation::margin,
        frame.height - CapsuleNavigation::margin - CapsuleNavigation::topMargin};
    EXPECT_FALSE(content.intersects(kept->list[0].insetBy(-15.5, -15.5)))
        << content.description().toStdString();
    EXPECT_EQ(content.maxX(), 1100 - CapsuleNavigation::edgeGap);
    EXPECT_EQ(content.maxY(), 876 - CapsuleNavigation::topGap) << "still hanging from the bar";
    EXPECT_TRUE(nav().decidedOnLeft()) << nav().sideDecision().toStdString();
    nav().dismiss();
    FloatingKeptClearPanels::install(nullptr);
}

TEST(CapsuleNavigationPlacement, ClearOfMovesBesideTheNearerSideWithRoomElseUnder)
{
    const ScreenRect bounds{28, 28, 1384, 844};
    struct Case {
        const char* name;
        ScreenRect content;
        QList<ScreenRect> kept;
        ScreenRect expected;
    };
    const Case cases[] = {
        {"nothing kept clear", {1200, 600, 200, 270}, {}, {1200, 600, 200, 270}},
        {"already clear, 16 apart",
         {884, 600, 200, 270},
         {{1100, 700, 324, 166}},
         {884, 600, 200, 270}},
        {"left of the dock", {1212, 600, 200, 270}, {{1100, 700, 324, 166}}, {884, 600, 200, 270}},
        {"right when that is nearer",
         {120, 600, 200, 270},
         {{40, 700, 300, 166}},
         {356, 600, 200, 270}},
        {"under it when neither side has room",
         {600, 600, 200, 270},
         {{100, 700, 1250, 166}},
         {600, 414, 200, 270}},
        {"left where it is when nothing fits",
         {600, 100, 200, 770},
         {{28, 28, 1384, 844}},
         {600, 100, 200, 770}},
        {"beside the second one it meets",
         {1212, 600, 200, 270},
         {{1100, 700, 324, 166}, {700, 500, 190, 300}},
         {484, 600, 200, 270}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CapsuleNavigation::clearOf(c.content, c.kept, bounds), c.expected)
            << CapsuleNavigation::clearOf(c.content, c.kept, bounds).description().toStdString();
    }
}

TEST_F(CapsuleNavigationTest, OpeningADestinationClosesThePanelFirst)
{
    host->routeOverride = {};
    QStringList calls;
    auto& links = NavigationLinks::shared();
    links.closeLaunchFolders = [&calls] { calls << QStringLiteral("close folders"); };
    links.setLaunchSection = [&calls](const QString& s) {
        calls << QStringLiteral("section ") + s;
    };
    std::optional<QString> selected;
    links.desktopSelected = [&selected] { return selected; };
    links.selectDesktopCategory = [&calls, &selected](const QString& c) {
        calls << QStringLiteral("select ") + c;
        selected = c;
    };
    links.openGeneralSettings = [&calls] { calls << QStringLiteral("settings"); };
    links.setCollectionTab = [&calls](bool kavoList) {
        calls << (kavoList ? QStringLiteral("tab kavoList") : QStringLiteral("tab clipboard"));
    };

    nav().show(false);
    nav().open(NavDestination::toTool(FloatingToolID::weatherCalendar));
    EXPECT_FALSE(nav().isOpen());
    EXPECT_TRUE(FloatingTools::host(FloatingToolID::weatherCalendar).isVisible());
    nav().open(NavDestination::launch(QStringLiteral("recents")));
    EXPECT_TRUE(FloatingTools::host(FloatingToolID::kavoLaunch).isVisible());
    nav().open(NavDestination::desktop(QStringLiteral("pdfs")));
    nav().open(NavDestination::desktop(QStringLiteral("pdfs"))); // already filtered: kept
    nav().open(NavDestination::toTool(FloatingToolID::kavoList));
    nav().open(NavDestination::settings());
    EXPECT_EQ(calls, (QStringList{"close folders", "section recents", "select pdfs", "tab kavoList",
                                  "settings"}));
    EXPECT_TRUE(FloatingTools::host(FloatingToolID::clipboard).isVisible());
}

TEST_F(CapsuleNavigationTest, AToolAlreadyOpenIsNotOfferedAgain)
{
    using C = NavCategory;
    const QList<C> all{C::clipboard, C::desktop, C::weatherCalendar, C::kavoLaunch, C::utilities};
    EXPECT_EQ(state().categories(), all);
    auto& clipboard = FloatingTools::host(FloatingToolID::clipboard);
    clipboard.show();
    ASSERT_TRUE(clipboard.isVisible());
    EXPECT_EQ(state().categories(),
              (QList<C>{C::desktop, C::weatherCalendar, C::kavoLaunch, C::utilities}));
    nav().show(false);
    EXPECT_FALSE(FloatingTestFrames::frame(QStringLiteral("nav.clipboard")));
    nav().dismiss();
    clipboard.close();
    EXPECT_TRUE(waitFor([&] { return !clipboard.isVisible(); }));
    EXPECT_EQ(state().categories(), all) << "closed, it is offered again";
    auto& desktop = FloatingTools::host(FloatingToolID::desktop);
    desktop.show();
    ASSERT_TRUE(desktop.isVisible());
    EXPECT_EQ(state().categories(), all) << "Desktop stays while it is open";
    desktop.close();
}

TEST_F(CapsuleNavigationTest, APanelMadeBeforeAToolOpenedStopsOfferingItWhenShownAgain)
{
    for (const NavLayout layout : {NavLayout::horizontal, NavLayout::vertical}) {
        SCOPED_TRACE(int(layout));
        state().setLayout(layout);
        nav().show(false);
        ASSERT_TRUE(FloatingTestFrames::frame(QStringLiteral("nav.clipboard")));
        nav().dismiss();
        auto& clipboard = FloatingTools::host(FloatingToolID::clipboard);
        clipboard.show();
        ASSERT_TRUE(clipboard.isVisible());
        nav().show(false);
        EXPECT_FALSE(FloatingTestFrames::frame(QStringLiteral("nav.clipboard")));
        nav().dismiss();
        clipboard.close();
        ASSERT_TRUE(waitFor([&] { return !clipboard.isVisible(); }));
        nav().show(false);
        EXPECT_TRUE(FloatingTestFrames::frame(QStringLiteral("nav.clipboard")))
            << "closed, it is offered again";
        nav().dismiss();
    }
}

TEST_F(CapsuleNavigationTest, HorizontalKeysMoveThroughTheRingAndTheItems)
{
    state().setLayout(NavLayout::horizontal);
    nav().show(false);
    const int ring = int(state().categories().size()); // the gear's index
    EXPECT_TRUE(key(Qt::Key_Right));
    EXPECT_EQ(state().focus(), Focus::mainAt(0));
    state().setFocus(std::nullopt);
    key(Qt::Key_Left);
    EXPECT_EQ(state().focus(), Focus::settings());
    key(Qt::Key_Right);
    EXPECT_EQ(state().focus(), Focus::settings()) << "no wrapping";
    state().setFocus(Focus::mainAt(ring - 1)); // Utilities
    key(Qt::Key_Down);
    EXPECT_EQ(state().expanded(), C::utilities);
    EXPECT_EQ(state().focus(), Focus::subAt(0));
    key(Qt::Key_Right);
    EXPECT_EQ(state().focus(), Focus::subAt(1));
    key(Qt::Key_Up);
    EXPECT_EQ(state().focus(), Focus::mainAt(ring - 1));
    EXPECT_EQ(state().expanded(), C::utilities);
    key(Qt::Key_Return);
    EXPECT_EQ(state().expanded(), std::nullopt) << "activation collapses it again";
    state().setFocus(Focus::mainAt(0));
    key(Qt::Key_Space);
    EXPECT_EQ(routes, (QStringList{"tool(clipboard)"}));
    EXPECT_FALSE(nav().isOpen());
    EXPECT_FALSE(key(Qt::Key_Escape));
    EXPECT_FALSE(key(Qt::Key_A));
}

TEST_F(CapsuleNavigationTest, VerticalKeysExpandSubmenusAndSoundMenus)
{
    bool keyboardOn = true;
    auto& links = NavigationLinks::shared();
    links.soundIsOn = [&keyboardOn](SoundUtility s) {
        return s == SoundUtility::keyboard && keyboardOn;
    };
    links.setSoundOn = [&keyboardOn](SoundUtility, bool on) { keyboardOn = on; };
    QList<FloatingToolID> soundSettings;
    host->soundSettingsOverride = [&soundSettings](FloatingToolID t) { soundSettings << t; };

    nav().show(false);
    const auto categories = state().categories();
    key(Qt::Key_Down);
    EXPECT_EQ(state().focus(), Focus::mainAt(0));
    state().setFocus(std::nullopt);
    key(Qt::Key_Up);
    EXPECT_EQ(state().focus(), Focus::settings());
    key(Qt::Key_Down);
    EXPECT_EQ(state().focus(), Focus::settings());

    const int launch = int(categories.indexOf(C::kavoLaunch));
    state().setFocus(Focus::mainAt(launch));
    key(Qt::Key_Right);
    EXPECT_EQ(state().expanded(), C::kavoLaunch);
    EXPECT_EQ(state().focus(), Focus::subAt(0));
    key(Qt::Key_Left);
    EXPECT_EQ(state().expanded(), std::nullopt);
    EXPECT_EQ(state().focus(), Focus::mainAt(launch));

    // Submenus on the left swap the arrows.
    state().setSubmenuOnLeft(true);
    key(Qt::Key_Left);
    EXPECT_EQ(state().expanded(), C::kavoLaunch);
    key(Qt::Key_Right);
    EXPECT_EQ(state().expanded(), std::nullopt);
    state().setSubmenuOnLeft(false);

    // Utilities, then the Keyboard row's sound menu.
    state().setFocus(Focus::mainAt(int(categories.indexOf(C::utilities))));
    key(Qt::Key_Return);
    EXPECT_EQ(state().expanded(), C::utilities);
    for (int i = 0; i < 4; ++i)
        key(Qt::Key_Down); // calculator, currency, world clock, timer, keyboard
    EXPECT_EQ(state().focus(), Focus::subAt(4));
    key(Qt::Key_Return);
    EXPECT_EQ(state().expandedSound(), SoundUtility::keyboard);
    EXPECT_EQ(state().focus(), Focus::soundAt(0));
    key(Qt::Key_Return);
    EXPECT_FALSE(keyboardOn);
    EXPECT_TRUE(nav().isOpen());
    key(Qt::Key_Down);
    EXPECT_EQ(state().focus(), Focus::soundAt(1));
    key(Qt::Key_Left);
    EXPECT_EQ(state().expandedSound(), std::nullopt);
    EXPECT_EQ(state().focus(), Focus::subAt(4));
    key(Qt::Key_Right);
    key(Qt::Key_Down);
    key(Qt::Key_Return);
    EXPECT_EQ(soundSettings, (QList<FloatingToolID>{FloatingToolID::keyboard}));
    EXPECT_FALSE(nav().isOpen());
}

TEST_F(CapsuleNavigationTest, RestingThePointerExpandsSwitchesAndCollapsesOnTime)
{
    nav().show(false);
    auto& n = nav();
    n.verticalHover(C::utilities, true);
    advance(0.11);
    n.tick();
    EXPECT_EQ(state().expanded(), std::nullopt);
    advance(0.01);
    n.tick();
    EXPECT_EQ(state().expanded(), C::utilities);

    n.verticalHover(C::kavoLaunch, true);
    advance(0.25);
    n.tick();
    EXPECT_EQ(state().expanded(), C::utilities);
    advance(0.01);
    n.tick();
    EXPECT_EQ(state().expanded(), C::kavoLaunch);

    n.verticalHover(C::weatherCalendar, true); // has a destination: collapses
    advance(0.31);
    n.tick();
    EXPECT_EQ(state().expanded(), C::kavoLaunch);
    advance(0.01);
    n.tick();
    EXPECT_EQ(state().expanded(), std::nullopt);

    // Leaving before the delay cancels; crossing capsules into the submenu keeps it.
    n.verticalHover(C::utilities, true);
    n.verticalHover(C::utilities, false);
    advance(0.2);
    n.tick();
    EXPECT_EQ(state().expanded(), std::nullopt);
    state().setExpanded(C::utilities);
    n.verticalHover(C::kavoLaunch, true);
    n.verticalSubmenuHovered();
    advance(0.3);
    n.tick();
    EXPECT_EQ(state().expanded(), C::utilities);

    // The sound menus, the same way.
    const auto rows = state().verticalEntries(C::utilities);
    const VerticalEntry keyboard = rows[4];
    const VerticalEntry timer = rows[3];
    n.verticalItemHover(keyboard, true);
    advance(0.12);
    n.tick();
    EXPECT_EQ(state().expandedSound(), SoundUtility::keyboard);
    n.verticalItemHover(timer, true);
    advance(0.32);
    n.tick();
    EXPECT_EQ(state().expandedSound(), std::nullopt);
    n.verticalItemHover(keyboard, true);
    n.verticalItemHover(keyboard, false);
    advance(0.5);
    n.tick();
    EXPECT_EQ(state().expandedSound(), std::nullopt);

    // A pending change dies with the panel.
    n.verticalHover(C::kavoLaunch, true);
    n.dismiss();
    advance(1);
    n.tick();
    EXPECT_EQ(state().expanded(), std::nullopt);
}
