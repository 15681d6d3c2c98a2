// Where the runner finds a tool's views on screen, which window takes a click at a point, and
// its clicks on the tools' own objects.

#include "Floating/FloatingTestSupport.h"

#include "Floating/Panels/FloatingHitRegion.h"
#include "Floating/Panels/FloatingHitRegions.h"
#include "Platform/PanelWindows.h"
#include "Platform/Platform.h"
#include "Platform/Screens.h"
#include "SelfCheck/FloatingCalculatorSelfTest.h"

namespace FloatingCalculatorSelfTest {

namespace {

using Platform::ScreenPoint;
using Platform::ScreenRect;

class FrameProbeTest : public FloatingTest {
protected:
    void SetUp() override
    {
        FloatingTest::SetUp();
        resetForTesting();
        FloatingTestFrames::resetForTesting();
        FloatingTools::configure({wiring(FloatingToolID::calculator, calculatorContent),
                                  wiring(FloatingToolID::worldClock, clockContent)});
    }
    void TearDown() override
    {
        FloatingTestFrames::resetForTesting();
        FloatingTest::TearDown();
    }
    static FloatingTools::Wiring wiring(FloatingToolID tool, Recorder*& content)
    {
        return {tool,
                [&content] {
                    content = new Recorder({240, 160});
                    return content;
                },
                {},
                {},
                {}};
    }
    // Shows the tool with its panel at `frame` (y-up) and one object in the panel's
    // coordinates.
    FloatingToolHost& open(FloatingToolID tool, const ScreenRect& frame, const QRectF& object)
    {
        auto& host = FloatingTools::host(tool);
        host.show();
        EXPECT_TRUE(waitFor([&] { return host.panel() && host.panel()->isVisible(); }));
        host.setFrame(frame, false);
        host.panel()->regions().shapes.clear();
        host.panel()->regions().setShape(QStringLiteral("object"), object, 12);
        return host;
    }
    QString output() const { return QString::fromUtf8(sim.process->standardOutput); }

    Recorder* calculatorContent = nullptr;
    Recorder* clockContent = nullptr;
};

} // namespace

TEST_F(FrameProbeTest, ARecordedViewIsFoundOnScreenThroughItsOwnPanelOnly)
{
    FloatingTestFrames::instances()[QStringLiteral("calc.key")][QStringLiteral("v")] =
        QRectF(30, 40, 20, 10);
    auto& calculator = FloatingTools::host(FloatingToolID::calculator);
    EXPECT_FALSE(listFrame(calculator, QStringLiteral("calc.key"))) << "no panel yet";

    open(FloatingToolID::calculator, {100, 200, 296, 216}, {28, 28, 240, 160});
    // 40 pt below the panel's top edge, 10 high: its bottom lies 216 - 50 above the panel's.
    EXPECT_EQ(listFrame(calculator, QStringLiteral("calc.key")), (ScreenRect{130, 366, 20, 10}));
    EXPECT_FALSE(listFrame(calculator, QStringLiteral("calc.none")));
    // The Shelf and the dock are not open, so what their views recorded is not on screen.
    FloatingTestFrames::instances()[QStringLiteral("dock.card.0")][QStringLiteral("v")] =
        QRectF(0, 0, 10, 10);
    EXPECT_FALSE(dockFrame(QStringLiteral("dock.card.0")));
    EXPECT_FALSE(dockCardCentre(0));
    EXPECT_FALSE(shelfFrame(QStringLiteral("dock.card.0")));
}

TEST_F(FrameProbeTest, AClickGoesToTheFrontToolWithAnObjectThereElseOnBehindIt)
{
    // The calculator in front, its object only over its left half; the clock's object behind
    // all of the calculator's panel.
    auto& clock = open(FloatingToolID::worldClock, {100, 100, 400, 300}, {0, 0, 400, 300});
    auto& calculator = open(FloatingToolID::calculator, {100, 100, 400, 300}, {0, 0, 200, 300});
    calculator.bringForward();
    ASSERT_LT(zIndex(calculator.panel()), zIndex(clock.panel()));

    Platform::WindowList::Window menu;
    menu.bounds = {0, 0, 1440, 900};
    menu.layer = 101;
    menu.pid = 777;
    sim.windowList->foreign = {menu};

    struct Case {
        const char* name;
        ScreenPoint point;
        std::optional<QString> frontmost;
    };
    const Case cases[] = {
        {"on the calculator's object", {150, 250}, QStringLiteral("calculator")},
        {"through the calculator's empty half", {450, 250}, QStringLiteral("worldClock")},
        {"beside both", {800, 250}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(frontmost(c.point), c.frontmost);
    }
    // The settings window beside them takes a click anywhere on it.
    QWidget settings;
    settings.setObjectName(QStringLiteral("settings"));
    Platform::panelWindows().adopt(&settings, 0);
    settings.setGeometry(Platform::ScreenSpace::toQt(ScreenRect{700, 100, 300, 300},
                                                     Platform::screens().primaryQtGeometry())
                             .toRect());
    settings.show();
    EXPECT_TRUE(waitFor([&] { return settings.isVisible(); }));
    EXPECT_EQ(frontmost({800, 250}), QStringLiteral("settings"));

    calculator.close();
    EXPECT_TRUE(waitFor([&] { return !calculator.isVisible(); }));
    EXPECT_EQ(frontmost({150, 250}), QStringLiteral("worldClock"));

    sim.windowList->readable = false;
    EXPECT_EQ(frontmost({150, 250}), std::nullopt);
}

TEST_F(FrameProbeTest, AToolIsClickedOnItsLargestObjectAwayFromAnotherTool)
{
    auto& calculator = open(FloatingToolID::calculator, {100, 100, 296, 216}, {28, 28, 240, 160});
    clickObject(calculator);
    EXPECT_EQ(calculatorContent->events, (QStringList{"press 1", "release 1"}));

    // Another tool's object over the centre and the upper corners: a lower one is taken.
    calculatorContent->events.clear();
    auto& clock = open(FloatingToolID::worldClock, {600, 100, 296, 216}, {0, 0, 10, 10});
    clock.panel()->regions().shapes.clear();
    clock.setFrame({100, 100, 296, 216}, false);
    clock.panel()->regions().setShape(QStringLiteral("wide"), {28, 28, 240, 100}, 0);
    clickObject(calculator, &clock);
    EXPECT_EQ(calculatorContent->events, (QStringList{"press 1", "release 1"}));
    EXPECT_EQ(clockContent->events, QStringList());

    // Covered everywhere: nothing is clicked and the run is told.
    calculatorContent->events.clear();
    clock.panel()->regions().setShape(QStringLiteral("wide"), {0, 0, 296, 216}, 0);
    clickObject(calculator, &clock);
    EXPECT_EQ(calculatorContent->events, QStringList());
    EXPECT_EQ(output(),
              QStringLiteral("FLOATTEST INFO no uncovered spot on calculator to click\n"));
    EXPECT_EQ(failures(), 0);
}

TEST_F(FrameProbeTest, TheTitleBarIsCheckedAtFourSpotsAndAMissingPanelFailsOnce)
{
    titleBarTakesTheMouse(FloatingTools::host(FloatingToolID::calculator),
                          QStringLiteral("Calculator"));
    EXPECT_EQ(output(), QStringLiteral("FLOATTEST FAIL Calculator's title bar can be measured \n"));

    sim.process->standardOutput.clear();
    // The strip covers the top 30 pt of the drawn surface but stops 150 pt short of its right
    // edge, so only the spot beside the controls lets the mouse through.
    auto& calculator = open(FloatingToolID::calculator, {100, 100, 456, 216}, {28, 28, 250, 30});
    titleBarTakesTheMouse(calculator, QStringLiteral("Calculator"));
    EXPECT_EQ(
        output(),
        QStringLiteral("FLOATTEST PASS Calculator's title bar takes the mouse at its left end\n"
                       "FLOATTEST PASS Calculator's title bar takes the mouse at its title\n"
                       "FLOATTEST PASS Calculator's title bar takes the mouse at its empty "
                       "middle\n"
                       "FLOATTEST FAIL Calculator's title bar takes the mouse at its space "
                       "beside the controls point {300, 173} objects {{128, 128}, {400, "
                       "160}}\n"));
    EXPECT_EQ(failures(), 2);
}

} // namespace FloatingCalculatorSelfTest
