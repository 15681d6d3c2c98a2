#include "Onboarding/DemoPlayer.h"
#include "Onboarding/OnboardingMotion.h"

#include "Support/SimPlatform.h"

#include <QTest>
#include <QWidget>

namespace {

class DemoPlayerTest : public SimPlatformTest {
protected:
    void TearDown() override
    {
        OnboardingMotion::setReduceMotionOverride(std::nullopt);
        SimPlatformTest::TearDown();
    }
    QWidget host;
};

TEST_F(DemoPlayerTest, PhasesLoopWhileShownAndStayPutWithFewerThanTwo)
{
    struct Case {
        int phases;
        int count;
        bool runs;
        std::vector<int> shownAfterEachTick;
    };
    const Case cases[] = {
        {0, 1, false, {0, 0}},
        {1, 1, false, {0, 0}},
        {3, 3, true, {1, 2, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.phases);
        QWidget widget;
        DemoPlayer player(c.phases, 1300, &widget);
        EXPECT_FALSE(player.isRunning()) << "nothing runs while hidden";
        widget.show();
        EXPECT_EQ(player.phases(), c.count);
        EXPECT_EQ(player.isRunning(), c.runs);
        EXPECT_EQ(player.shownPhase(), 0);
        const qint64 before = OnboardingMotion::advances();
        int steps = 0;
        for (int expected : c.shownAfterEachTick) {
            if (player.isRunning()) {
                player.tick();
                ++steps;
            }
            EXPECT_EQ(player.shownPhase(), expected);
        }
        EXPECT_EQ(OnboardingMotion::advances(), before + steps);
        widget.hide();
        EXPECT_FALSE(player.isRunning());
    }
}

TEST_F(DemoPlayerTest, ReducedMotionHoldsTheLastPhaseAndAllowingItAgainStartsOver)
{
    DemoPlayer player(3, 1300, &host);
    host.show();
    player.tick();
    ASSERT_EQ(player.shownPhase(), 1);

    OnboardingMotion::setReduceMotionOverride(true);
    EXPECT_FALSE(player.isRunning());
    EXPECT_EQ(player.shownPhase(), 2);
    EXPECT_EQ(player.transition(), 1.0);

    OnboardingMotion::setReduceMotionOverride(std::nullopt);
    EXPECT_TRUE(player.isRunning());
    EXPECT_EQ(player.shownPhase(), 0);

    // The desktop's setting counts only without an override; false animates regardless.
    Platform::Appearance::State reduced;
    reduced.reduceMotion = true;
    sim.appearance->set(reduced);
    EXPECT_FALSE(player.isRunning());
    OnboardingMotion::setReduceMotionOverride(false);
    EXPECT_TRUE(player.isRunning());
}

TEST_F(DemoPlayerTest, AShrunkCountNeverDrawsPastTheLastPhaseUntilTheLoopWraps)
{
    DemoPlayer player(4, 2200, &host);
    host.show();
    player.tick();
    player.tick();
    player.setPhases(2);
    EXPECT_EQ(player.shownPhase(), 1);
    player.tick();
    EXPECT_EQ(player.shownPhase(), 1);
    player.tick();
    EXPECT_EQ(player.shownPhase(), 0) << "the loop kept counting to four";
}

TEST_F(DemoPlayerTest, AStepEasesFromThePhaseBeforeAndSettles)
{
    DemoPlayer player(3, 2200, &host);
    int frames = 0;
    QObject::connect(&player, &DemoPlayer::transitionChanged, &host, [&] { ++frames; });
    host.show();
    player.tick();
    EXPECT_EQ(player.previousPhase(), 0);
    EXPECT_EQ(player.transition(), 0.0);
    sim.clock->nowValue = sim.clock->nowValue.addMSecs(250);
    EXPECT_TRUE(QTest::qWaitFor([&] { return player.transition() > 0; }, 1000));
    EXPECT_LT(player.transition(), 1.0);
    sim.clock->nowValue = sim.clock->nowValue.addMSecs(1000);
    EXPECT_TRUE(QTest::qWaitFor([&] { return player.transition() == 1.0; }, 1000));
    EXPECT_EQ(player.previousPhase(), 1);
    EXPECT_GT(frames, 0);
}

TEST_F(DemoPlayerTest, WithoutAHolderFollowingTheEasingAStepMakesNoFrames)
{
    DemoPlayer player(3, 2200, &host);
    host.show();
    player.tick();
    EXPECT_EQ(player.transition(), 1.0);
    EXPECT_EQ(player.shownPhase(), 1);
}

TEST_F(DemoPlayerTest, APlayerNobodyCanSeeHoldsStillAndStartsOverWhenSeenAgain)
{
    host.show();
    DemoPlayer player(3, 1300, &host);
    ASSERT_TRUE(player.isRunning());
    player.tick();
    ASSERT_EQ(player.shownPhase(), 1);
    sim.panelWindows->setCovered(&host, true);
    EXPECT_FALSE(player.isRunning()) << "covered: nothing plays";
    EXPECT_EQ(player.shownPhase(), 1) << "it holds where it was";
    sim.panelWindows->setCovered(&host, false);
    EXPECT_TRUE(player.isRunning());
    EXPECT_EQ(player.shownPhase(), 0);
    host.showMinimized();
    QTest::qWait(50);
    EXPECT_FALSE(player.isRunning()) << "minimized: nothing plays";
}

TEST(OnboardingMotionEasing, RunsFromZeroToOneWithoutOvershoot)
{
    double last = 0;
    for (int ms = 0; ms <= 700; ms += 10) {
        const double x = OnboardingMotion::eased(ms);
        EXPECT_GE(x, last);
        EXPECT_LE(x, 1.0);
        last = x;
    }
    EXPECT_EQ(OnboardingMotion::eased(0), 0.0);
    EXPECT_EQ(OnboardingMotion::eased(600), 1.0);
}

} // namespace
