#include "FloatingTestSupport.h"

#include "Floating/Panels/FloatingEnvironment.h"
#include "Floating/Panels/FloatingShowSignal.h"
#include "Floating/Panels/FloatingToolSurroundings.h"

#include <QSignalSpy>

namespace {

using Platform::ScreenPoint;
using Platform::ScreenRect;
using State = FloatingToolHost::PlacementState;

// The simulated screen: 1440 x 900, visible frame 1440 x 876 from the bottom.
class FloatingToolHostTest : public FloatingTest {
protected:
    void SetUp() override
    {
        FloatingTest::SetUp();
        wire();
    }
    // Every tool shows a recorder: 240 x 160 for utilities, 520 x 120 for edge collections.
    static void wire()
    {
        QList<FloatingTools::Wiring> wirings;
        for (auto tool : FloatingToolIDs::hostedCases()) {
            const QSize size = FloatingToolIDs::isUtility(tool) ? QSize(240, 160) : QSize(520, 120);
            wirings.append({tool, [size] { return new Recorder(size); }, {}, {}, {}});
        }
        FloatingTools::configure(wirings);
    }
    static FloatingToolHost& host(FloatingToolID tool) { return FloatingTools::host(tool); }
    static ScreenPoint contentOrigin(FloatingToolID tool)
    {
        const auto frame = host(tool).compositionFrame();
        return frame ? ScreenPoint{frame->x, frame->y} : ScreenPoint{-1, -1};
    }
    static FloatingToolSettings& settings() { return FloatingToolSettings::shared(); }
};

TEST_F(FloatingToolHostTest, ShowingTwiceKeepsThePositionAndCountsBothShows)
{
    auto& calculator = host(FloatingToolID::calculator);
    const int signalled = FloatingShowSignal::shared().count(FloatingToolID::calculator);
    calculator.show();
    ASSERT_TRUE(calculator.panel());
    const ScreenRect first = calculator.panel()->frame();
    EXPECT_EQ(first, (ScreenRect{572, 330, 296, 216})); // centred in the visible frame
    EXPECT_EQ(calculator.panel()->alphaValue(), 0);     // the fade starts from nothing
    EXPECT_TRUE(calculator.panel()->isKey());
    EXPECT_EQ(calculator.panel()->level(), 4);

    calculator.show();
    EXPECT_EQ(calculator.panel()->frame(), first);
    EXPECT_EQ(calculator.showCount(), 2);
    EXPECT_EQ(FloatingShowSignal::shared().count(FloatingToolID::calculator), signalled + 2);
    EXPECT_TRUE(waitFor([&] { return calculator.panel()->alphaValue() == 1; }));
    EXPECT_TRUE(calculator.isVisible());
}

TEST_F(FloatingToolHostTest, WhileTheDisplaySleepsShowsAndClosesTakeEffectAtOnce)
{
    sim.displaySleep->asleep = true;
    auto& timer = host(FloatingToolID::timer);
    timer.show();
    EXPECT_EQ(timer.panel()->alphaValue(), 1);
    timer.close();
    EXPECT_FALSE(timer.panel()->isVisible());
    EXPECT_FALSE(timer.panel()->isTracking());
}

TEST_F(FloatingToolHostTest, AShowWithinACloseFadeCancelsTheClose)
{
    auto& timer = host(FloatingToolID::timer);
    timer.show();
    ASSERT_TRUE(waitFor([&] { return timer.panel()->alphaValue() == 1; }));
    timer.close();
    EXPECT_TRUE(timer.isClosing());
    EXPECT_FALSE(timer.isVisible());

    timer.show();
    EXPECT_FALSE(timer.isClosing());
    EXPECT_EQ(timer.panel()->alphaValue(), 0); // placed again and faded in from nothing
    // The fade-in outlasts the close's fade: once it is done the close is long over.
    ASSERT_TRUE(waitFor([&] { return timer.panel()->alphaValue() == 1; }));
    EXPECT_TRUE(timer.panel()->isVisible());
    EXPECT_TRUE(timer.isVisible());

    timer.close();
    ASSERT_TRUE(waitFor([&] { return !timer.panel()->isVisible(); }));
    EXPECT_EQ(timer.panel()->alphaValue(), 1); // ready for the next show
    EXPECT_FALSE(timer.isClosing());
}

TEST_F(FloatingToolHostTest, APendingShowWaitsOutAFullScreenSpace)
{
    auto& timer = host(FloatingToolID::timer);
    sim.spaces->fullScreen = true;
    timer.show();
    EXPECT_TRUE(timer.isPendingShow());
    EXPECT_EQ(timer.panel(), nullptr);

    sim.spaces->switchTo(2, true); // another full-screen Space: still waiting
    EXPECT_FALSE(timer.isVisible());
    sim.spaces->switchTo(3, false);
    EXPECT_FALSE(timer.isPendingShow());
    EXPECT_TRUE(timer.isVisible());
    EXPECT_EQ(timer.showCount(), 1);

    // A close while waiting cancels the show.
    auto& mouse = host(FloatingToolID::mouse);
    sim.spaces->switchTo(4, true);
    mouse.show();
    mouse.close();
    sim.spaces->switchTo(5, false);
    EXPECT_FALSE(mouse.isVisible());
    EXPECT_EQ(mouse.showCount(), 0);

    // The clipboard opens over the full-screen application at once.
    sim.spaces->switchTo(6, true);
    host(FloatingToolID::clipboard).show();
    EXPECT_TRUE(host(FloatingToolID::clipboard).isVisible());
    EXPECT_TRUE(host(FloatingToolID::kavoList).isVisible());
}

TEST_F(FloatingToolHostTest, TheRememberedPositionSurvivesARestart)
{
    settings().setPositionChoice(
        FloatingToolSettings::PositionChoice::custom(FloatingOpeningPosition::lastPosition),
        FloatingToolID::calculator);
    auto* calculator = &host(FloatingToolID::calculator);
    calculator->show();
    EXPECT_EQ(contentOrigin(FloatingToolID::calculator), (ScreenPoint{600, 358}));
    EXPECT_EQ(calculator->placementState(), State::free);

    // The user drags the panel (a move the host did not make).
    const ScreenRect frame = calculator->panel()->frame();
    calculator->panel()->setFrame({frame.x + 100, frame.y - 50, frame.width, frame.height});
    ASSERT_TRUE(waitFor([&] {
        return settings().lastOrigin(FloatingToolID::calculator) == ScreenPoint{700, 308};
    }));
    EXPECT_EQ(
        sim.defaults->standardSuite.value(QStringLiteral("floatingTools.calculator.lastOrigin")),
        QJsonValue(QStringLiteral("{700, 308}")));

    // A new run: new hosts, settings loaded again from the same defaults.
    FloatingTools::resetForTesting();
    FloatingToolSettings::resetSharedForTesting();
    wire();
    host(FloatingToolID::calculator).show();
    EXPECT_EQ(contentOrigin(FloatingToolID::calculator), (ScreenPoint{700, 308}));
}

TEST_F(FloatingToolHostTest, LateReportsOfTheHostsOwnFramesAreNotTheUsersMoves)
{
    settings().setPositionChoice(
        FloatingToolSettings::PositionChoice::custom(FloatingOpeningPosition::lastPosition),
        FloatingToolID::calculator);
    auto& calculator = host(FloatingToolID::calculator);
    calculator.show();
    const ScreenRect opened = calculator.panel()->frame();
    // The host makes way for another tool: a second frame of its own.
    const ScreenRect aside{opened.x - 300, opened.y, opened.width, opened.height};
    calculator.setFrame(aside, false);
    QCoreApplication::processEvents();
    const auto remembered = settings().lastOrigin(FloatingToolID::calculator);

    // A loaded window system reports both frames afterwards, the older first; a window manager
    // mapping the panel holds it in the screen's corner for a moment.
    const State placed = calculator.placementState();
    calculator.panel()->setFrame(opened);
    calculator.panel()->setFrame(aside);
    calculator.panel()->setFrame({0, 0, aside.width, aside.height});
    calculator.panel()->setFrame(aside);
    QTest::qWait(3 * FloatingToolHost::moveSettleMilliseconds);
    EXPECT_EQ(settings().lastOrigin(FloatingToolID::calculator), remembered);
    EXPECT_EQ(calculator.placementState(), placed);

    // A move nobody here made is the user's, and is remembered.
    constexpr double m = FloatingToolHost::contentMargin;
    calculator.panel()->setFrame({aside.x + 40, aside.y - 20, aside.width, aside.height});
    ASSERT_TRUE(waitFor([&] {
        return settings().lastOrigin(FloatingToolID::calculator) ==
               ScreenPoint{aside.x + 40 + m, aside.y - 20 + m};
    }));
    // Once the user has moved it, an earlier frame of the host's is a move like any other.
    calculator.panel()->setFrame(opened);
    ASSERT_TRUE(waitFor([&] {
        return settings().lastOrigin(FloatingToolID::calculator) ==
               ScreenPoint{opened.x + m, opened.y + m};
    }));
}

TEST_F(FloatingToolHostTest, ARememberedOriginIsUsedOnlyOnAnAttachedScreen)
{
    sim.screens->list.append(
        {QStringLiteral("right"), {1440, 0, 1280, 1024}, {1440, 0, 1280, 1000}, 1});
    const struct {
        const char* name;
        ScreenPoint remembered;
        ScreenPoint opensAt;
    } cases[] = {
        {"on the main screen", {100, 80}, {100, 80}},
        {"on a monitor no longer attached", {5000, 3000}, {600, 358}},
        // On another attached screen: moved inside the screen under the pointer.
        {"on the other attached screen", {2000, 300}, {1200, 300}},
        {"partly off every screen", {1300, 300}, {600, 358}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FloatingTools::resetForTesting();
        FloatingToolSettings::resetSharedForTesting();
        wire();
        settings().setPositionChoice(
            FloatingToolSettings::PositionChoice::custom(FloatingOpeningPosition::lastPosition),
            FloatingToolID::timer);
        settings().setLastOrigin(c.remembered, FloatingToolID::timer);
        host(FloatingToolID::timer).show();
        EXPECT_EQ(contentOrigin(FloatingToolID::timer), c.opensAt);
    }
}

TEST_F(FloatingToolHostTest, ToolsOpenWhereTheirSettingsSay)
{
    const struct {
        const char* name;
        FloatingToolID tool;
        std::function<void()> choose;
        ScreenPoint origin;
    } cases[] = {
        {"calculator at the centre", FloatingToolID::calculator, [] {}, {600, 358}},
        {"clipboard below the menu bar", FloatingToolID::clipboard, [] {}, {600, 708}},
        {"timer at the global top left",
         FloatingToolID::timer,
         [] { settings().setGlobalPosition(FloatingOpeningPosition::topLeft); },
         {16, 700}},
        {"mouse keeps below the menu bar",
         FloatingToolID::mouse,
         [] { settings().setGlobalPosition(FloatingOpeningPosition::bottomRight); },
         {600, 708}},
        {"world clock along the top", FloatingToolID::worldClock, [] {}, {460, 740}},
        {"world clock along the right",
         FloatingToolID::worldClock,
         [] { settings().setGlobalCollectionEdge(FloatingCollectionEdge::right); },
         {904, 378}},
        {"weather and calendar never on the right",
         FloatingToolID::weatherCalendar,
         [] { settings().setGlobalCollectionEdge(FloatingCollectionEdge::right); },
         {460, 16}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FloatingTools::resetForTesting();
        FloatingToolSettings::resetSharedForTesting();
        sim.defaults->standardSuite.values = {};
        wire();
        c.choose();
        host(c.tool).show();
        EXPECT_EQ(contentOrigin(c.tool), c.origin);
    }
}

TEST_F(FloatingToolHostTest, ASecondUtilityOpensBesideTheFirstAndKeepsItsCornerWhenItGrows)
{
    auto& calculator = host(FloatingToolID::calculator);
    auto& timer = host(FloatingToolID::timer);
    calculator.show();
    timer.show();
    EXPECT_EQ(contentOrigin(FloatingToolID::timer), (ScreenPoint{344, 358})); // 16 to the left
    EXPECT_EQ(timer.placementState(), State::adjusted);
    EXPECT_EQ(calculator.placementState(), State::atPreference);

    // Grown by 40 x 20: the adjusted timer keeps its top-right corner.
    timer.contentSizeChanged(QSizeF(336, 236), std::nullopt);
    EXPECT_EQ(*timer.compositionFrame(), (ScreenRect{304, 338, 280, 180}));

    // The calculator sits at its preference: it is placed there again at its new size.
    calculator.contentSizeChanged(QSizeF(336, 236), std::nullopt);
    EXPECT_EQ(*calculator.compositionFrame(), (ScreenRect{580, 348, 280, 180}));

    // Sizes are rounded up; sizes that round to nothing are ignored.
    calculator.contentSizeChanged(QSizeF(300.2, 200), std::nullopt);
    EXPECT_EQ(calculator.panel()->width(), 301);
    calculator.contentSizeChanged(QSizeF(0, 200), std::nullopt);
    EXPECT_EQ(calculator.panel()->width(), 301);
}

TEST_F(FloatingToolHostTest, AToolMakingWayNeverMakesWayUnderTheWorldClock)
{
    // The strip (520 x 120) stands along the left edge; the calculator is at the centre.
    settings().setGlobalCollectionEdge(FloatingCollectionEdge::left);
    auto& clock = host(FloatingToolID::worldClock);
    clock.show();
    const auto strip = *clock.compositionFrame();
    auto& calculator = host(FloatingToolID::calculator);
    calculator.show();
    EXPECT_EQ(calculator.placementState(), State::atPreference);

    // Left of the calculator would be under the strip: the timer goes to its right instead.
    auto& timer = host(FloatingToolID::timer);
    timer.show();
    const auto placed = *timer.compositionFrame();
    EXPECT_FALSE(placed.intersects(strip)) << placed.description().toStdString();
    EXPECT_EQ(placed.x, calculator.compositionFrame()->maxX() + 16);

    // A strip that is not shown takes no room.
    timer.close();
    clock.close();
    QCoreApplication::processEvents();
    ASSERT_TRUE(waitFor([&] { return !clock.isVisible() && !timer.isVisible(); }));
    timer.show();
    EXPECT_EQ(timer.compositionFrame()->maxX() + 16, calculator.compositionFrame()->x);
}

// The dock's panel, share column included, standing where it is given.
class FixedKeptClear final : public FloatingKeptClearPanels {
public:
    explicit FixedKeptClear(std::optional<ScreenRect> frame) : frame_(frame) {}
    QList<ScreenRect> frames() const override
    {
        return frame_ ? QList<ScreenRect>{*frame_} : QList<ScreenRect>{};
    }

private:
    std::optional<ScreenRect> frame_;
};

TEST_F(FloatingToolHostTest, AToolOpeningOverTheDockTakesASpotClearOfIt)
{
    // A tall dock with its share column in the top-right corner, where the calculator opens.
    const ScreenRect dock{1424 - 260, 876 - 16 - 560, 260, 560};
    settings().setGlobalPosition(FloatingOpeningPosition::topRight);
    auto& calculator = host(FloatingToolID::calculator);
    FloatingKeptClearPanels::install(std::make_shared<FixedKeptClear>(dock));
    calculator.show();
    const auto placed = *calculator.compositionFrame();
    EXPECT_FALSE(placed.insetBy(-15, -15).intersects(dock)) << placed.description().toStdString();
    EXPECT_EQ(placed.maxX() + 16, dock.x); // beside the dock, not across the screen
    EXPECT_EQ(calculator.placementState(), State::adjusted);

    // With no dock on screen the calculator has its corner again.
    calculator.close();
    ASSERT_TRUE(waitFor([&] { return !calculator.isVisible(); }));
    FloatingKeptClearPanels::install(std::make_shared<FixedKeptClear>(std::nullopt));
    calculator.show();
    EXPECT_EQ(calculator.placementState(), State::atPreference);
    EXPECT_EQ(calculator.compositionFrame()->maxX(), 1424);
    FloatingKeptClearPanels::install(nullptr);
}

TEST_F(FloatingToolHostTest, TheHostsOwnMovesAreNeverTakenForTheUsers)
{
    settings().setPositionChoice(
        FloatingToolSettings::PositionChoice::custom(FloatingOpeningPosition::topRight),
        FloatingToolID::keyboard);
    auto& keyboard = host(FloatingToolID::keyboard);
    keyboard.show();
    keyboard.contentSizeChanged(QSizeF(320, 240), std::nullopt);
    QCoreApplication::processEvents();
    EXPECT_EQ(keyboard.placementState(), State::atPreference);
    EXPECT_EQ(settings().lastOrigin(FloatingToolID::keyboard), std::nullopt);

    // A drag by the user frees it but remembers nothing: its position is not lastPosition.
    const ScreenRect frame = keyboard.panel()->frame();
    keyboard.panel()->setFrame({frame.x - 30, frame.y, frame.width, frame.height});
    ASSERT_TRUE(waitFor([&] { return keyboard.placementState() == State::free; }));
    EXPECT_EQ(settings().lastOrigin(FloatingToolID::keyboard), std::nullopt);
}

TEST_F(FloatingToolHostTest, AnEdgeCollectionFollowsItsEdge)
{
    auto& clock = host(FloatingToolID::worldClock);
    clock.show();
    EXPECT_EQ(clock.layout().edge(), FloatingCollectionEdge::top);
    EXPECT_EQ(clock.layout().maxLength(), 1408);

    // Top to left changes the orientation: the panel moves at once.
    settings().setGlobalCollectionEdge(FloatingCollectionEdge::left);
    clock.applyPositionPreference();
    EXPECT_EQ(contentOrigin(FloatingToolID::worldClock), (ScreenPoint{16, 378}));
    EXPECT_EQ(clock.layout().maxLength(), 844);

    // Top to bottom keeps it: the move is animated.
    settings().setGlobalCollectionEdge(FloatingCollectionEdge::top);
    clock.applyPositionPreference();
    settings().setGlobalCollectionEdge(FloatingCollectionEdge::bottom);
    clock.applyPositionPreference();
    EXPECT_NE(contentOrigin(FloatingToolID::worldClock), (ScreenPoint{460, 16}));
    EXPECT_TRUE(waitFor([&] {
        return contentOrigin(FloatingToolID::worldClock) == ScreenPoint{460, 16};
    }));
}

TEST_F(FloatingToolHostTest, AFrameSetDuringAnAnimatedMoveWinsOverItsTarget)
{
    auto& clock = host(FloatingToolID::worldClock);
    clock.show();
    settings().setGlobalCollectionEdge(FloatingCollectionEdge::bottom);
    clock.applyPositionPreference(); // the same orientation: animated
    ASSERT_TRUE(clock.isAnimatingMove());
    const ScreenRect wanted{100, 200, double(clock.panel()->width()),
                            double(clock.panel()->height())};
    clock.setFrame(wanted, false);
    EXPECT_EQ(clock.panel()->frame(), wanted); // at once
    ASSERT_TRUE(waitFor([&] { return !clock.isAnimatingMove(); }));
    EXPECT_EQ(clock.panel()->frame(), wanted); // and again when the animation ends
}

TEST_F(FloatingToolHostTest, FrontmostIgnoresNearlyTransparentWindows)
{
    auto& calculator = host(FloatingToolID::calculator);
    EXPECT_FALSE(calculator.isFrontmost()); // not shown
    calculator.show();
    const ScreenRect content = *calculator.compositionFrame();
    const ScreenRect over{content.x + 10, content.y + 10, 50, 50};
    QWidget capsule;
    FloatingCapsulePanel::install(std::make_shared<FixedFloatingCapsulePanel>(&capsule));
    using Window = Platform::WindowList::Window;
    const struct {
        const char* name;
        QList<Window> above;
        bool readable;
        bool frontmost;
    } cases[] = {
        {"nothing above", {}, true, true},
        {"alpha 0.05", {{1, nullptr, 0, 0.05, over}}, true, true},
        {"alpha 0.06", {{1, nullptr, 0, 0.06, over}}, true, false},
        {"beside the content", {{1, nullptr, 0, 1, {0, 0, 100, 100}}}, true, true},
        {"a desktop bar", {{1, nullptr, Platform::WindowList::dockLevel, 1, over}}, true, true},
        {"the navigation capsule", {{2, &capsule, 6, 1, over}}, true, true},
        {"unreadable list", {{1, nullptr, 0, 1, over}}, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sim.windowList->others = c.above;
        sim.windowList->readable = c.readable;
        EXPECT_EQ(calculator.isFrontmost(), c.frontmost);
    }

    // Another tool's panel above counts by its content frame.
    sim.windowList->others = {};
    auto& timer = host(FloatingToolID::timer);
    timer.show();
    EXPECT_TRUE(calculator.isFrontmost()); // beside, 16 points away
    EXPECT_TRUE(timer.isFrontmost());
}

TEST_F(FloatingToolHostTest, CtrlWAndEscapeCloseTheTool)
{
    sim.displaySleep->asleep = true; // closes at once
    auto& timer = host(FloatingToolID::timer);
    int toolKeys = 0;
    timer.keyHandler = [&](const QKeyEvent&) {
        ++toolKeys;
        return true; // the tool takes every key it is given
    };
    timer.show();
    auto closeKey = key(Qt::Key_W, Qt::ControlModifier, QStringLiteral("w"));
    timer.panel()->sendEvent(closeKey.get());
    EXPECT_FALSE(timer.panel()->isVisible());
    EXPECT_EQ(toolKeys, 0);

    timer.keyHandler = {};
    timer.show();
    auto escape = key(Qt::Key_Escape);
    timer.panel()->sendEvent(escape.get());
    EXPECT_FALSE(timer.panel()->isVisible());

    int cancels = 0;
    timer.cancelHandler = [&] { ++cancels; };
    timer.show();
    timer.panel()->sendEvent(escape.get());
    EXPECT_TRUE(timer.panel()->isVisible());
    EXPECT_EQ(cancels, 1);
}

TEST_F(FloatingToolHostTest, EachSpaceKeepsItsOwnPanel)
{
    auto& calculator = host(FloatingToolID::calculator);
    calculator.show();
    FloatingPanel* first = calculator.panel();
    sim.spaces->switchTo(2);
    EXPECT_FALSE(calculator.isVisible());

    calculator.close(); // the panel on Space 1 is left alone
    EXPECT_TRUE(first->isVisible());
    calculator.show();
    ASSERT_NE(calculator.panel(), first);
    EXPECT_EQ(calculator.allPanels().size(), 2);

    sim.spaces->switchTo(1); // the registry re-adopts the panel visible there
    EXPECT_EQ(calculator.panel(), first);
    EXPECT_TRUE(calculator.isVisible());
}

TEST_F(FloatingToolHostTest, TheSpaceOverrideDecidesWhereAPanelIs)
{
    auto& timer = host(FloatingToolID::timer);
    timer.show();
    FloatingToolSpaces::install(
        std::make_shared<ScriptedFloatingToolSpaces>([](const QWidget*) { return false; }));
    EXPECT_FALSE(timer.isVisible());
    FloatingToolSpaces::install(nullptr);
    EXPECT_TRUE(timer.isVisible());
}

TEST_F(FloatingToolHostTest, AToolsContentLearnsItsThemeHostAndRegions)
{
    settings().setAccentChoice(FloatingToolSettings::AccentChoice::custom(QStringLiteral("teal")),
                               FloatingToolID::timer);
    auto& timer = host(FloatingToolID::timer);
    timer.show();
    QWidget* content = timer.panel()->contentView()->findChild<Recorder*>();
    ASSERT_TRUE(content);
    EXPECT_EQ(FloatingToolHost::of(content), &timer);
    EXPECT_EQ(FloatingEnvironment::toolTheme(content).id, QStringLiteral("teal"));
    EXPECT_EQ(FloatingEnvironment::backgroundColor(content),
              settings().backgroundColor(FloatingToolID::timer));
    EXPECT_EQ(FloatingEnvironment::hitRegions(content).regions, &timer.panel()->regions());

    // A choice made while the panel is open reaches it at once.
    settings().setAccentChoice(FloatingToolSettings::AccentChoice::custom(QStringLiteral("red")),
                               FloatingToolID::timer);
    EXPECT_EQ(FloatingEnvironment::toolTheme(content).id, QStringLiteral("red"));
}

TEST_F(FloatingToolHostTest, OneHostPerToolAndKavoListSharesTheClipboards)
{
    EXPECT_EQ(&host(FloatingToolID::kavoList), &host(FloatingToolID::clipboard));
    EXPECT_EQ(&host(FloatingToolID::timer), &host(FloatingToolID::timer));
    EXPECT_EQ(host(FloatingToolID::kavoList).tool(), FloatingToolID::clipboard);
    EXPECT_EQ(host(FloatingToolID::clipboard).regions(), FloatingToolHost::noRegions());
}

} // namespace
