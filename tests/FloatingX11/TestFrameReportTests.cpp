#include "Floating/Panels/FloatingHitRegion.h"
#include "Platform/Geometry.h"
#include "Platform/Platform.h"
#include "Platform/Screens.h"

#include "Support/SimPlatform.h"

#include <QTest>
#include <QWidget>
#include <QWindow>

#include "Support/X11Client.h"

namespace {

// The other client plays the window manager: it holds the panel's moves back, as one that
// frames a window being mapped does, and tells the panel where it is in its own time.
class WindowManager {
public:
    explicit WindowManager(X11Client& client) : client_(client)
    {
        XSelectInput(display(), client_.root(), SubstructureRedirectMask);
        client_.sync();
    }
    Display* display() const { return client_.display(); }
    // Maps what asks to be mapped; a move waits for `place`.
    void serve()
    {
        while (XPending(display())) {
            XEvent event;
            XNextEvent(display(), &event);
            if (event.type == MapRequest)
                XMapWindow(display(), event.xmaprequest.window);
        }
        client_.sync();
    }
    // A synthetic notice, as the manager sends when it moves a frame: the window is at `at`.
    void tell(Window window, QRect at)
    {
        XEvent notice{};
        notice.xconfigure.type = ConfigureNotify;
        notice.xconfigure.event = window;
        notice.xconfigure.window = window;
        notice.xconfigure.x = at.x();
        notice.xconfigure.y = at.y();
        notice.xconfigure.width = at.width();
        notice.xconfigure.height = at.height();
        XSendEvent(display(), window, False, StructureNotifyMask, &notice);
        client_.sync();
    }
    void place(Window window, QRect at)
    {
        XMoveWindow(display(), window, at.x(), at.y());
        client_.sync();
        tell(window, at);
    }

private:
    X11Client& client_;
};

class TestFrameReportTest : public SimPlatformTest {};

// A window manager holds a panel being mapped in a corner while the app has already put it in
// its place, and one of its views is laid out anew in that moment; when the panel reaches its
// place, the frame told for the view is where a click aimed at it lands.
TEST_F(TestFrameReportTest, AViewsReportedFrameFollowsTheWindowManagersLateMove)
{
    X11Client client;
    ASSERT_X11_CLIENT(client);
    WindowManager manager(client);
    setEnv(QStringLiteral("FLOATING_DIAG"), QStringLiteral("1"));

    const QRect corner(0, 0, 388, 254);
    const QRect place(526, 100, 388, 254);
    QWidget panel;
    panel.setWindowFlags(Qt::FramelessWindowHint);
    panel.setGeometry(corner);
    auto* card = new QWidget(&panel);
    card->setGeometry(138, 30, 112, 156);
    floatingTestFrame(card, QStringLiteral("probe.card"));
    panel.show();
    const auto served = [&](auto condition) {
        return QTest::qWaitFor(
            [&] {
                manager.serve();
                return condition();
            },
            5000);
    };
    ASSERT_TRUE(served([&] { return panel.windowHandle()->isExposed(); }));
    const auto window = Window(panel.winId());
    const auto at = [&panel] { return panel.windowHandle()->geometry(); };

    panel.move(place.topLeft()); // held back by the manager
    manager.tell(window, corner);
    ASSERT_TRUE(served([&] { return at() == corner; }));
    card->hide();
    card->show();
    manager.place(window, place);
    ASSERT_TRUE(served([&] { return at() == place; }));

    const auto lastTold = [this] {
        QString last;
        for (const auto& line : QString::fromUtf8(sim.process->standardError).split(u'\n'))
            if (line.startsWith(QLatin1String("FLOATDIAG testframe probe.card {{")))
                last = line;
        return last;
    };
    const QRectF onScreen(QPointF(place.topLeft() + card->pos()), QSizeF(card->size()));
    const QString expected =
        QStringLiteral("FLOATDIAG testframe probe.card ") +
        Platform::ScreenSpace::fromQt(onScreen, Platform::screens().primaryQtGeometry())
            .description();
    const bool told = QTest::qWaitFor([&] { return lastTold() == expected; }, 2000);
    EXPECT_TRUE(told) << lastTold().toStdString();
}

} // namespace
