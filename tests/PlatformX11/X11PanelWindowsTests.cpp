#include "Platform/linux/x11/X11Connection.h"
#include "Platform/linux/x11/X11PanelWindows.h"
#include "Support/WaitFor.h"
#include "Support/XcbShape.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QRegion>
#include <QWidget>

#include <gtest/gtest.h>

#include <xcb/shape.h>

#include "Support/X11Client.h"

using Platform::linux_backend::X11PanelWindows;

namespace {

class PressCounter final : public QWidget {
public:
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        ++presses;
        event->accept();
    }
};

// The round trip makes sure the server has taken every request sent before it.
void roundTrip()
{
    auto* c = Platform::linux_backend::x11::connection();
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

// The part of the window the server shows (its bounding shape), in window coordinates.
QRegion boundingShape(const QWidget& window)
{
    return boundingShape(Platform::linux_backend::x11::connection(),
                         xcb_window_t(window.internalWinId()));
}

} // namespace

TEST(X11PanelWindows, WithoutACompositorAPanelShowsOnlyItsPlatesAndFollowsTheCompositorsOwner)
{
    // Another client plays the compositor: it owns the compositing selection.
    X11Client compositor;
    ASSERT_X11_CLIENT(compositor);
    Display* d = compositor.display();
    const Atom selection = XInternAtom(d, "_NET_WM_CM_S0", False);
    const auto start = [&] {
        const Window owner = XCreateSimpleWindow(d, compositor.root(), 0, 0, 1, 1, 0, 0, 0);
        XSetSelectionOwner(d, selection, owner, CurrentTime);
        compositor.sync();
        return owner;
    };
    Window owner = start();

    X11PanelWindows panels;
    ASSERT_TRUE(panels.isCompositing());
    QWidget panel;
    panel.resize(200, 100);
    panels.prepare(&panel, 1);
    panel.move(300, 300);
    panel.show();
    ASSERT_TRUE(waitFor([&] { return panels.isPartlyVisible(&panel); }));
    const QRegion whole(0, 0, 200, 100);
    const QRegion plates = QRegion(20, 10, 120, 60) + QRegion(150, 10, 30, 30);
    panels.setPlateRegion(&panel, plates);
    roundTrip();
    // The compositor draws the transparency: the whole window shows.
    EXPECT_FALSE(panels.showsPlatesOnly(&panel));
    EXPECT_EQ(boundingShape(panel), whole);

    // The compositor goes with its window: only the plates show.
    int changes = 0;
    QObject::connect(&panels, &X11PanelWindows::compositingChanged, [&changes] { ++changes; });
    XDestroyWindow(d, owner);
    compositor.sync();
    ASSERT_TRUE(waitFor([&] { return changes == 1; }));
    EXPECT_TRUE(panels.showsPlatesOnly(&panel));
    EXPECT_EQ(boundingShape(panel), plates);

    // The plates change with the panel's content.
    const QRegion smaller(20, 10, 60, 40);
    panels.setPlateRegion(&panel, smaller);
    roundTrip();
    EXPECT_EQ(boundingShape(panel), smaller);

    // A compositor starts again: the window shows whole once more.
    owner = start();
    ASSERT_TRUE(waitFor([&] { return changes == 2; }));
    EXPECT_EQ(boundingShape(panel), whole);
    XDestroyWindow(d, owner);
    compositor.sync();
    ASSERT_TRUE(waitFor([&] { return changes == 3; }));

    // A panel made without a compositor is opaque: it keeps to its plates even after one
    // starts, as the compositor could not show its margins transparent.
    QWidget opaque;
    opaque.resize(120, 80);
    panels.prepare(&opaque, 1);
    opaque.move(600, 300);
    opaque.show();
    ASSERT_TRUE(waitFor([&] { return panels.isPartlyVisible(&opaque); }));
    panels.setPlateRegion(&opaque, smaller);
    owner = start();
    ASSERT_TRUE(waitFor([&] { return changes == 4; }));
    EXPECT_TRUE(panels.showsPlatesOnly(&opaque));
    EXPECT_EQ(boundingShape(opaque), smaller);
    XDestroyWindow(d, owner);
    compositor.sync();
}

TEST(X11PanelWindows, APressCountsAsInOurWindowsOnlyWhereAWindowOfOursTakesIt)
{
    X11PanelWindows panels;
    QWidget panel;
    panel.resize(200, 100);
    panels.prepare(&panel, 1);
    panel.move(300, 300);
    panel.show();
    QWidget menu(nullptr, Qt::Popup);
    menu.resize(100, 60);
    menu.move(700, 300);
    menu.show();
    ASSERT_TRUE(waitFor([&] { return panels.isPartlyVisible(&panel) && menu.isVisible(); }));
    panels.setClickableRegion(&panel, QRegion(0, 0, 50, 50));

    struct Case {
        QPoint global;
        bool ours;
    };
    const Case cases[] = {
        {{310, 310}, true},  // the panel's clickable region
        {{450, 350}, false}, // its click-through margin
        {{720, 320}, true},  // another window of ours: a menu
        {{100, 100}, false}, // the desktop
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.global.x() << "," << c.global.y());
        EXPECT_EQ(panels.isOwnWindowAt(c.global), c.ours);
    }
    // While it captures the mouse the whole panel takes a press.
    panels.setIgnoresMouseEvents(&panel, false);
    EXPECT_TRUE(panels.isOwnWindowAt({450, 350}));
}

TEST(X11PanelWindows, AClickThroughPanelTakesAPressOnItsClickableRegionTheMomentThePointerArrives)
{
    // Another client's pointer.
    X11Client hand;
    ASSERT_X11_CLIENT(hand);
    X11PanelWindows panels;
    PressCounter panel;
    panel.resize(200, 100);
    panels.prepare(&panel, 1);
    panel.move(300, 300);
    panel.show();
    ASSERT_TRUE(waitFor([&] { return panels.isPartlyVisible(&panel); }));
    ASSERT_TRUE(panels.ignoresMouseEvents(&panel));
    panels.setClickableRegion(&panel, QRegion(0, 0, 100, 100));
    roundTrip();

    // Nobody turned capture on: only the input shape decides.
    hand.moveAndClick(350, 350);
    EXPECT_TRUE(waitFor([&] { return panel.presses == 1; }, 3000));

    // Beside the region the click goes through to the window below.
    hand.moveAndClick(450, 350);
    runFor(300);
    EXPECT_EQ(panel.presses, 1);

    // Capture on, the whole panel takes clicks; off again, the region alone.
    panels.setIgnoresMouseEvents(&panel, false);
    roundTrip();
    hand.moveAndClick(450, 350);
    EXPECT_TRUE(waitFor([&] { return panel.presses == 2; }, 3000));
    panels.setIgnoresMouseEvents(&panel, true);
    panels.setClickableRegion(&panel, QRegion());
    roundTrip();
    hand.moveAndClick(350, 350);
    runFor(300);
    EXPECT_EQ(panel.presses, 2);
}
