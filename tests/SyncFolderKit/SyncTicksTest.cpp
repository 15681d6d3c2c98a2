#include "SyncFolderKit/SyncTicks.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

namespace {

class SyncTicksTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        static int argc = 1;
        static char name[] = "SyncTicksTest";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance())
            new QCoreApplication(argc, argv);
    }
    // Runs the event loop until no tick is pending any more (or a generous limit passes).
    void runPending()
    {
        QElapsedTimer clock;
        clock.start();
        while (ticks.isPending() && clock.elapsed() < 10'000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    }

    int count = 0;
    SyncTicks ticks{5, [this] { ++count; }};
};

TEST_F(SyncTicksTest, TicksOnlyWhenAskedAndRequestsBeforeATickMakeOne)
{
    EXPECT_FALSE(ticks.isPending());
    ticks.request();
    EXPECT_FALSE(ticks.isPending()) << "nothing ticks before the start";

    ticks.start();
    EXPECT_TRUE(ticks.isPending()) << "the first tick comes one interval after the start";
    runPending();
    EXPECT_EQ(count, 1);
    EXPECT_FALSE(ticks.isPending()) << "at rest nothing is pending";

    ticks.request();
    ticks.request();
    ticks.request();
    runPending();
    EXPECT_EQ(count, 2) << "three requests, one tick";

    ticks.request();
    ticks.taken();
    EXPECT_FALSE(ticks.isPending()) << "a tick called directly answers the request";

    ticks.request();
    ticks.stop();
    EXPECT_FALSE(ticks.isPending());
    QCoreApplication::processEvents();
    EXPECT_EQ(count, 2) << "a stopped reader gets no tick";
    EXPECT_FALSE(ticks.isRunning());
    EXPECT_EQ(ticks.starts(), 1);
}

} // namespace
