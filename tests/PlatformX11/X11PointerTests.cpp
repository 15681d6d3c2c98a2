#include "Platform/linux/X11Pointer.h"
#include "Support/WaitFor.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPointF>

#include <optional>

#include <gtest/gtest.h>

#include "Support/X11Client.h"

using Platform::linux_backend::X11Pointer;

namespace {

class X11PointerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_X11_CLIENT(mover);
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

    // Another client moving the pointer: through XTest, as a device would, or by a warp.
    X11Client mover;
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

TEST_F(X11PointerTest, FollowsAWarpedPointerAcrossOtherClientsWindows)
{
    // Another client's window, with one nested in it, both asking for motion themselves: none
    // of a warp over them reaches the root, and no device moves.
    Display* d = mover.display();
    const Window outer = XCreateSimpleWindow(d, mover.root(), 100, 100, 400, 400, 0, 0, 0);
    const Window inner = XCreateSimpleWindow(d, outer, 50, 50, 100, 100, 0, 0, 0);
    for (const Window w : {outer, inner})
        XSelectInput(d, w, PointerMotionMask | EnterWindowMask | LeaveWindowMask);
    XMapWindow(d, inner);
    XMapWindow(d, outer);
    mover.sync();
    std::optional<QPointF> seen;
    const int reader = pointer.addGlobalMoveMonitor([&] { seen = pointer.positionInFrame(); });
    const QPointF targets[] = {{120, 120}, {130, 410}, {200, 200}, {220, 230},
                               {450, 450}, {700, 700}, {300, 300}};
    for (const QPointF target : targets) {
        SCOPED_TRACE(QStringLiteral("%1,%2").arg(target.x()).arg(target.y()).toStdString());
        mover.warp(int(target.x()), int(target.y()));
        EXPECT_TRUE(waitFor([&] { return seen == target; }));
    }
    // The followed window going away leaves nothing behind that could fail later.
    XDestroyWindow(d, outer);
    mover.sync();
    mover.warp(640, 480);
    EXPECT_TRUE(waitFor([&] { return seen == QPointF(640, 480); }));
    pointer.removeMonitor(reader);
}

TEST_F(X11PointerTest, MonitorsReadTheFramesPositionAndButtonsOnlyWhileCalled)
{
    // What a monitor asks during its call is the frame's own look at the pointer: it must be
    // where the pointer went, never an earlier frame's place, and nothing outside a call.
    std::optional<QPointF> seen;
    Qt::MouseButtons buttons = Qt::LeftButton;
    const int reader = pointer.addGlobalMoveMonitor([&] {
        seen = pointer.positionInFrame();
        buttons = pointer.pressedButtons();
    });
    for (const QPointF target : {QPointF(700, 300), QPointF(120, 640)}) {
        SCOPED_TRACE(target.x());
        mover.moveTo(int(target.x()), int(target.y()));
        EXPECT_TRUE(waitFor([&] { return seen == target; }));
        EXPECT_EQ(buttons, Qt::NoButton);
    }
    EXPECT_FALSE(pointer.positionInFrame().has_value());
    pointer.removeMonitor(reader);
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
