#include "Platform/linux/x11/X11Pointer.h"
#include "Platform/linux/x11/XTestKeyEvents.h"
#include "Support/WaitFor.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointF>
#include <QWidget>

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

TEST_F(X11PointerTest, MovesThePointerToAYUpPointWithoutAButton)
{
    // Another client's window that would hear a press: a move over it is motion only.
    Display* d = mover.display();
    const Window window = XCreateSimpleWindow(d, mover.root(), 0, 0, 1440, 900, 0, 0, 0);
    XSelectInput(d, window, PointerMotionMask | ButtonPressMask | ButtonReleaseMask);
    XMapWindow(d, window);
    mover.sync();
    struct Case {
        Platform::ScreenPoint point;
        int x, y; // X pixels, y down from the top of the 900-pixel screen
    };
    const Case cases[] = {{{100, 800}, 100, 100}, {{1000, 200}, 1000, 700}, {{0, 900}, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        ASSERT_TRUE(pointer.moveTo(c.point));
        Window rootReturn = 0;
        Window child = 0;
        int rootX = -1;
        int rootY = -1;
        int x = 0;
        int y = 0;
        unsigned int mask = 0;
        ASSERT_TRUE(
            XQueryPointer(d, mover.root(), &rootReturn, &child, &rootX, &rootY, &x, &y, &mask));
        EXPECT_EQ(rootX, c.x);
        EXPECT_EQ(rootY, c.y);
        EXPECT_EQ(mask & (Button1Mask | Button2Mask | Button3Mask), 0u);
    }
    mover.sync();
    int motions = 0;
    int presses = 0;
    while (XPending(d) > 0) {
        XEvent event;
        XNextEvent(d, &event);
        motions += event.type == MotionNotify;
        presses += event.type == ButtonPress || event.type == ButtonRelease;
    }
    EXPECT_GT(motions, 0);
    EXPECT_EQ(presses, 0);
    XDestroyWindow(d, window);
    mover.sync();
}

TEST_F(X11PointerTest, StopsListeningWhenTheLastGlobalMonitorGoes)
{
    pointer.removeMonitor(token);
    token = 0;
    EXPECT_FALSE(pointer.listensToRawEvents());
    mover.nudge(5);
    runFor(700);
    EXPECT_EQ(calls, 0);

    // The next monitor listens again, on the connection kept quiet meanwhile.
    token = pointer.addGlobalMoveMonitor([this] { ++calls; });
    ASSERT_TRUE(pointer.listensToRawEvents());
    runFor(300);
    calls = 0;
    mover.nudge(1, 10);
    EXPECT_TRUE(waitFor([&] { return calls > 0; }));
}

// The self-check's clicks into other windows: the display's own pointer moves there, and the
// press lands in whichever window lies under it, as a hand's would.
TEST_F(X11PointerTest, SynthesisedClicksMoveTheDisplaysPointerAndReachTheWindowUnderIt)
{
    struct Pressed final : QWidget {
        int presses = 0;
        void mousePressEvent(QMouseEvent* event) override
        {
            ++presses;
            event->accept();
        }
    } window;
    window.setWindowFlags(Qt::FramelessWindowHint | Qt::BypassWindowManagerHint);
    window.setGeometry(300, 300, 200, 100);
    window.show();
    ASSERT_TRUE(waitFor([&] { return window.isVisible(); }));
    runFor(300);
    Platform::linux_backend::XTestKeyEvents keys;
    ASSERT_TRUE(keys.postClick({350, 350}));
    EXPECT_TRUE(waitFor([&] { return window.presses == 1; }));
    EXPECT_EQ(QCursor::pos(), QPoint(350, 350));
}

} // namespace
