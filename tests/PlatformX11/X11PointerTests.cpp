#include "Platform/linux/X11Pointer.h"
#include "Support/WaitFor.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

using Platform::linux_backend::X11Pointer;

namespace {

// Another client moving the pointer: through XTest, as a device would, or by a warp.
class Mover {
public:
    Mover() : display_(XOpenDisplay(nullptr)) {}
    ~Mover()
    {
        if (display_)
            XCloseDisplay(display_);
    }
    bool isOpen() const { return display_ != nullptr; }
    // `count` device moves sent together.
    void nudge(int dx, int count = 1)
    {
        for (int i = 0; i < count; ++i)
            XTestFakeRelativeMotionEvent(display_, dx, 0, 0);
        XSync(display_, False);
    }
    void warp(int x, int y)
    {
        XWarpPointer(display_, 0, DefaultRootWindow(display_), 0, 0, 0, 0, x, y);
        XSync(display_, False);
    }

private:
    Display* display_;
};

// Runs the event loop for `milliseconds` (a still pointer must stay quiet that long).
void runFor(int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
}

class X11PointerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb") || !mover.isOpen())
            GTEST_SKIP() << "needs an X display";
        mover.warp(400, 400);
        token = pointer.addGlobalMoveMonitor([this] { ++calls; });
        runFor(600); // the warp above may still be noticed once
        calls = 0;
    }
    void TearDown() override
    {
        if (token)
            pointer.removeMonitor(token);
    }

    Mover mover;
    X11Pointer pointer;
    int token = 0;
    int calls = 0;
};

TEST_F(X11PointerTest, HearsDeviceMovesFromRawEventsAtMostOncePerFrame)
{
    ASSERT_TRUE(pointer.listensToRawEvents());
    runFor(300);
    EXPECT_EQ(calls, 0) << "a still pointer wakes nothing";
    // Forty device moves sent at once are told as one frame (two when they straddle one).
    mover.nudge(1, 40);
    ASSERT_TRUE(waitFor([&] { return calls > 0; }));
    runFor(100);
    EXPECT_LE(calls, 2);
}

TEST_F(X11PointerTest, NoticesAWarpedPointerWithoutAnyDeviceMove)
{
    mover.warp(700, 300);
    EXPECT_TRUE(waitFor([&] { return calls > 0; }));
}

TEST_F(X11PointerTest, StopsListeningWhenTheLastGlobalMonitorGoes)
{
    pointer.removeMonitor(token);
    token = 0;
    EXPECT_FALSE(pointer.listensToRawEvents());
    mover.nudge(5);
    runFor(700);
    EXPECT_EQ(calls, 0);
}

} // namespace
