#include "Platform/linux/X11Connection.h"
#include "Platform/linux/X11PanelWindows.h"
#include "Support/WaitFor.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QWidget>

#include <gtest/gtest.h>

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

} // namespace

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
