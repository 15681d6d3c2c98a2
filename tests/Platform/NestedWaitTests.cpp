#include "Platform/NestedWait.h"

#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

using namespace std::chrono_literals;
using Platform::NestedWait;
using Outcome = NestedWait::Outcome;

namespace {

class NestedWaitTest : public ::testing::Test {
protected:
    void TearDown() override { NestedWait::forgetQuitForTesting(); }
};

// Lets the loop run its posted calls and zero timers.
void turnLoop()
{
    NestedWait pause;
    pause.run(20ms);
}

} // namespace

TEST_F(NestedWaitTest, EndsOnItsAnswerOrItsBound)
{
    {
        NestedWait wait;
        QTimer::singleShot(0, &wait, [&wait] { wait.finish(); });
        EXPECT_EQ(wait.run(10s), Outcome::finished);
    }
    {
        // Answered before it began: it does not wait at all.
        NestedWait wait;
        wait.finish();
        EXPECT_EQ(wait.run(10s), Outcome::finished);
    }
    {
        NestedWait wait;
        EXPECT_EQ(wait.run(10ms), Outcome::timedOut);
    }
    EXPECT_FALSE(NestedWait::isQuitting());
}

TEST_F(NestedWaitTest, AQuitWithNoWaitRunsAtOnce)
{
    int quits = 0;
    NestedWait::quitAfterWaits([&quits] { ++quits; });
    EXPECT_EQ(quits, 1);
}

TEST_F(NestedWaitTest, AQuitDuringWaitsEndsThemAllFirstAndRunsOnceAfterTheOutermost)
{
    std::vector<QString> order;
    int quits = 0;
    NestedWait outer;
    QTimer::singleShot(0, &outer, [&] {
        NestedWait inner;
        // The quit comes while both wait (a signal, the icon's menu).
        QTimer::singleShot(0, &inner, [&] {
            NestedWait::quitAfterWaits([&] {
                ++quits;
                order.push_back(QStringLiteral("quit"));
            });
            EXPECT_EQ(quits, 0) << "the quit ran inside the waits";
        });
        EXPECT_EQ(inner.run(10s), Outcome::quitting);
        order.push_back(QStringLiteral("inner"));
        // The handler that waited goes on, and a wait it begins now ends at once.
        NestedWait later;
        EXPECT_EQ(later.run(10s), Outcome::quitting);
    });
    EXPECT_EQ(outer.run(10s), Outcome::quitting);
    order.push_back(QStringLiteral("outer"));
    EXPECT_EQ(quits, 0);
    EXPECT_TRUE(NestedWait::isQuitting());
    EXPECT_EQ(NestedWait::running(), 0);

    // On the next turn of the loop outside them, once.
    NestedWait::forgetQuitForTesting();
    turnLoop();
    turnLoop();
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(order, (std::vector<QString>{QStringLiteral("inner"), QStringLiteral("outer"),
                                           QStringLiteral("quit")}));
}

TEST_F(NestedWaitTest, ALateAnswerReachesNobody)
{
    // The answer's context is the wait: a wait that timed out and is gone drops it.
    bool answered = false;
    {
        NestedWait wait;
        QTimer::singleShot(50, &wait, [&answered] { answered = true; });
        EXPECT_EQ(wait.run(5ms), Outcome::timedOut);
    }
    turnLoop();
    NestedWait settle;
    settle.run(80ms);
    EXPECT_FALSE(answered);
}
