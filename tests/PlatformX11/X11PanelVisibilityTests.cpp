// Whether a panel can be seen, from the X server's own visibility events: mapped, on the
// current desktop and not wholly covered (no compositor runs on this server).

#include "Platform/linux/x11/X11PanelWindows.h"
#include "Support/WaitFor.h"

#include <QGuiApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include "Support/X11Client.h"

using Platform::linux_backend::X11PanelWindows;

namespace {

// Another client's plain window over the panel, placed by us (no window manager here).
class Cover {
public:
    ~Cover()
    {
        if (window_)
            XDestroyWindow(client.display(), window_);
    }
    void show(int x, int y, int width, int height)
    {
        Display* d = client.display();
        if (window_)
            XDestroyWindow(d, window_);
        XSetWindowAttributes attributes{};
        attributes.override_redirect = True;
        attributes.background_pixel = BlackPixel(d, DefaultScreen(d));
        window_ =
            XCreateWindow(d, client.root(), x, y, width, height, 0, CopyFromParent, InputOutput,
                          CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
        XMapRaised(d, window_);
        client.sync();
    }
    void hide()
    {
        XUnmapWindow(client.display(), window_);
        client.sync();
    }

    X11Client client;

private:
    Window window_ = 0;
};

class X11PanelVisibilityTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_X11_CLIENT(cover.client);
        if (panels.isCompositing())
            GTEST_SKIP() << "a compositor counts every mapped window as seen";
        QObject::connect(&panels, &Platform::PanelWindows::occlusionChanged, &panel,
                         [this](QWidget* window) {
                             if (window == &panel)
                                 ++told;
                         });
        panels.prepare(&panel, 3);
        panel.setGeometry(200, 200, 240, 120);
    }
    // Waits for the next change of the answer, told through occlusionChanged.
    bool becomes(bool visible)
    {
        return waitFor([&] { return told > seen && panels.isPartlyVisible(&panel) == visible; });
    }

    Cover cover;
    X11PanelWindows panels;
    QWidget panel;
    int told = 0;
    int seen = 0;
};

} // namespace

TEST_F(X11PanelVisibilityTest, ACoveredHiddenOrShownPanelSaysSo)
{
    EXPECT_FALSE(panels.isPartlyVisible(&panel)); // never shown
    panel.show();
    ASSERT_TRUE(becomes(true));

    // Partly covered it still shows; wholly covered it does not, until the cover goes.
    seen = told;
    cover.show(150, 150, 200, 100);
    EXPECT_TRUE(waitFor([&] { return told > seen; }));
    EXPECT_TRUE(panels.isPartlyVisible(&panel));
    seen = told;
    cover.show(100, 100, 500, 400);
    EXPECT_TRUE(becomes(false));
    seen = told;
    cover.hide();
    EXPECT_TRUE(becomes(true));

    seen = told;
    panel.hide();
    EXPECT_TRUE(becomes(false));
}
