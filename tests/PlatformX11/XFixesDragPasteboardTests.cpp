#include "Platform/linux/XFixesDragPasteboard.h"
#include "Support/WaitFor.h"

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <atomic>
#include <thread>

using Platform::linux_backend::XFixesDragPasteboard;

namespace {

// Another app starting a drag: it owns "XdndSelection" and, when asked, hands out its text.
class DragSource {
public:
    DragSource() : display_(XOpenDisplay(nullptr))
    {
        if (!display_)
            return;
        window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, 0);
        selection_ = XInternAtom(display_, "XdndSelection", False);
    }
    ~DragSource()
    {
        stop_ = true;
        if (server_.joinable())
            server_.join();
        if (display_)
            XCloseDisplay(display_);
    }
    bool isOpen() const { return display_ != nullptr; }

    void startDrag()
    {
        XSetSelectionOwner(display_, selection_, window_, CurrentTime), XSync(display_, False);
    }
    // Answers conversion requests with `text` from now on, on a thread of its own.
    void serve(QByteArray text)
    {
        server_ = std::thread([this, text] {
            const Atom utf8 = XInternAtom(display_, "UTF8_STRING", False);
            while (!stop_) {
                if (!XPending(display_)) {
                    std::this_thread::yield();
                    continue;
                }
                XEvent event;
                XNextEvent(display_, &event);
                if (event.type != SelectionRequest)
                    continue;
                const XSelectionRequestEvent& request = event.xselectionrequest;
                XChangeProperty(
                    display_, request.requestor, request.property, utf8, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(text.constData()), int(text.size()));
                XEvent reply{};
                reply.xselection.type = SelectionNotify;
                reply.xselection.requestor = request.requestor;
                reply.xselection.selection = request.selection;
                reply.xselection.target = request.target;
                reply.xselection.property = request.property;
                reply.xselection.time = request.time;
                XSendEvent(display_, request.requestor, False, 0, &reply);
                XFlush(display_);
            }
        });
    }

private:
    Display* display_;
    Window window_ = 0;
    Atom selection_ = 0;
    std::thread server_;
    std::atomic<bool> stop_{false};
};

} // namespace

TEST(XFixesDragPasteboard, EveryNewDragOwnerMovesTheCountAndItsTextIsReadCapped)
{
    DragSource silent, talking;
    ASSERT_TRUE(silent.isOpen() && talking.isOpen());
    XFixesDragPasteboard pasteboard;
    int told = 0;
    QObject::connect(&pasteboard, &Platform::DragPasteboard::changed, [&told] { ++told; });
    const int before = pasteboard.changeCount();

    silent.startDrag();
    ASSERT_TRUE(waitFor([&] { return told == 1; }));
    EXPECT_EQ(pasteboard.changeCount(), before + 1);
    // A source that does not answer gives no text, after a short wait.
    EXPECT_EQ(pasteboard.plainString(4096), std::nullopt);

    talking.serve(QByteArray("file:///home/me/report.pdf") + QByteArray(6000, 'x'));
    talking.startDrag();
    ASSERT_TRUE(waitFor([&] { return told == 2; }));
    EXPECT_EQ(pasteboard.changeCount(), before + 2);
    for (int read = 0; read < 2; ++read) {
        const auto whole = pasteboard.plainString(8192);
        ASSERT_TRUE(whole);
        EXPECT_FALSE(whole->truncated);
        EXPECT_EQ(whole->string.size(), 6026);
        EXPECT_TRUE(whole->string.startsWith(QStringLiteral("file:///home/me/report.pdf")));
    }
    const auto capped = pasteboard.plainString(4096);
    ASSERT_TRUE(capped);
    EXPECT_TRUE(capped->truncated);
    EXPECT_EQ(capped->string.size(), 4096);
}
