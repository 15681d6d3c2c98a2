#include "Floating/Look/Motion.h"

#include <QElapsedTimer>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(MotionTest, SpringsStartAtRestAndSettleOnTheirTarget)
{
    struct Case {
        double response, damping;
    } const cases[] = {{0.28, 0.85}, {0.24, 0.85}, {0.35, 1.0}, {0.3, 0.85}, {0.15, 0.85}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.response << "/" << c.damping);
        const double settle = Motion::springSettleSeconds(c.response, c.damping);
        EXPECT_GT(settle, c.response * 0.5);
        EXPECT_LT(settle, c.response * 3);
        EXPECT_EQ(Motion::springProgress(0, c.response, c.damping), 0);
        EXPECT_EQ(Motion::springProgress(settle, c.response, c.damping), 1);
        // Just before it counts as settled the spring is already within its 0.1 %.
        EXPECT_NEAR(Motion::springProgress(settle * 0.999, c.response, c.damping), 1, 0.0015);
        // It moves forward from the start: no step back in the first tenth of its time.
        double previous = 0;
        for (int i = 1; i <= 10; ++i) {
            const double now = Motion::springProgress(settle * i / 100, c.response, c.damping);
            EXPECT_GT(now, previous);
            previous = now;
        }
    }
}

TEST(MotionTest, OnlyAnUnderdampedSpringOvershoots)
{
    const auto peak = [](double response, double damping) {
        double highest = 0;
        const double settle = Motion::springSettleSeconds(response, damping);
        for (int i = 0; i <= 1000; ++i)
            highest =
                std::max(highest, Motion::springProgress(settle * i / 1000, response, damping));
        return highest;
    };
    // A damping fraction of 0.85 overshoots by e^(-πζ/√(1-ζ²)), about 0.6 %.
    EXPECT_NEAR(peak(0.28, 0.85), 1 + std::exp(-M_PI * 0.85 / std::sqrt(1 - 0.85 * 0.85)), 0.001);
    EXPECT_LE(peak(0.35, 1.0), 1.0);
}

TEST(MotionTest, AnUnderdampedSpringFirstReachesItsTargetLongBeforeItSettles)
{
    const double response = 0.3;
    const double damping = 0.85;
    const double arrival = Motion::springArrivalSeconds(response, damping);
    EXPECT_NEAR(Motion::springProgress(arrival, response, damping), 1, 1e-9);
    EXPECT_LT(Motion::springProgress(arrival * 0.98, response, damping), 1);
    EXPECT_GT(Motion::springProgress(arrival * 1.02, response, damping), 1)
        << "then it swings past";
    EXPECT_LT(arrival, Motion::springSettleSeconds(response, damping) * 0.6);
    // A damped spring never gets past: it arrives as it settles.
    EXPECT_EQ(Motion::springArrivalSeconds(0.35, 1.0), Motion::springSettleSeconds(0.35, 1.0));
    EXPECT_EQ(Motion::springArrivalSeconds(0, 0.85), 0);
}

TEST(MotionTest, ASpringComesWithinAShareOfItsTargetBeforeItArrives)
{
    const double response = 0.3;
    const double damping = 0.85;
    const double arrival = Motion::springArrivalSeconds(response, damping);
    for (const double share : {0.5, 0.1, 0.04, 0.001}) {
        SCOPED_TRACE(share);
        const double within = Motion::springSecondsWithin(share, response, damping);
        EXPECT_NEAR(1 - Motion::springProgress(within, response, damping), share, 1e-6);
        EXPECT_GT(1 - Motion::springProgress(within * 0.99, response, damping), share);
        EXPECT_LT(within, arrival);
    }
    // Within 4 % a 0.3 s spring of damping 0.85 is some 50 ms before it first reaches its target.
    EXPECT_NEAR(arrival - Motion::springSecondsWithin(0.04, response, damping), 0.05, 0.01);
    EXPECT_EQ(Motion::springSecondsWithin(0, response, damping), arrival);
    EXPECT_EQ(Motion::springSecondsWithin(1, response, damping), 0);
}

// A fade asked for just before a long build of what it uncovers: its first frame shows it as
// far as its spring has come since the request, not at its start, so it ends when it was meant
// to. Without the request's count it starts only once the build is done.
TEST(MotionTest, AMotionCountedFromItsRequestMakesUpAFirstFrameThatCameLate)
{
    for (const bool fromRequest : {true, false}) {
        SCOPED_TRACE(fromRequest);
        double applied = 1;
        MotionValue opacity(
            1, [&](double value) { applied = value; }, nullptr);
        if (fromRequest)
            opacity.countFromRequest();
        opacity.springOnto(0, 0.3, 0.85, 0.1);
        QThread::msleep(100); // the build that holds the event loop
        ASSERT_TRUE(QTest::qWaitFor([&] { return applied < 1; }, 2000));
        const double at100 = 1 - Motion::springProgress(0.1, 0.3, 0.85);
        if (fromRequest)
            EXPECT_LE(applied, at100 + 0.01);
        else
            EXPECT_GT(applied, at100 + 0.2);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !opacity.isMoving(); }, 2000));
        EXPECT_EQ(applied, 0);
    }
}

TEST(MotionTest, DegenerateSpringsAndCurvesStayInRange)
{
    EXPECT_EQ(Motion::springProgress(0.1, 0, 0.85), 1);
    EXPECT_EQ(Motion::springProgress(-1, 0.3, 0.85), 0);
    EXPECT_EQ(Motion::springProgress(std::nan(""), 0.3, 0.85), 0);
    EXPECT_EQ(Motion::springSettleSeconds(0, 0.85), 0);
    EXPECT_EQ(Motion::easeOut(0), 0);
    EXPECT_EQ(Motion::easeOut(1), 1);
    EXPECT_GT(Motion::easeOut(0.5), 0.5) << "ease-out covers most of the way early";
    EXPECT_EQ(Motion::easeOut(2), 1);
}

} // namespace
