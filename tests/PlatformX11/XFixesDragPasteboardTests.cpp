#include "Platform/linux/x11/selection/XFixesDragPasteboard.h"
#include "Support/WaitFor.h"

#include <gtest/gtest.h>

#include "Support/X11Client.h"

#include <X11/Xatom.h>

#include <future>
#include <thread>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

using Platform::linux_backend::XFixesDragPasteboard;

namespace {

// Another app starting a drag: it owns "XdndSelection" and, when asked, hands out its text.
// Xlib's connections are not for two threads at once: once its answering thread runs, only
// that thread touches the connection.
class DragSource {
public:
    DragSource()
    {
        if (!client_.isOpen())
            return;
        window_ = XCreateSimpleWindow(client_.display(), client_.root(), 0, 0, 1, 1, 0, 0, 0);
        selection_ = XInternAtom(client_.display(), "XdndSelection", False);
        utf8_ = XInternAtom(client_.display(), "UTF8_STRING", False);
    }
    ~DragSource()
    {
        if (server_.joinable()) {
            const uint64_t one = 1;
            [[maybe_unused]] const auto written = ::write(stop_, &one, sizeof one);
            server_.join();
            ::close(stop_);
        }
    }
    bool isOpen() const { return client_.isOpen(); }

    // A drag starts whose source never answers.
    void startDrag() { own(); }
    // A drag starts whose source answers every request with `text`, on a thread of its own that
    // sleeps until a request (or the end) comes; the drag has started when this returns.
    void startDragAnswering(QByteArray text)
    {
        stop_ = eventfd(0, EFD_CLOEXEC);
        std::promise<void> owning;
        auto owned = owning.get_future();
        server_ = std::thread([this, text, &owning] {
            own();
            owning.set_value();
            answer(text);
        });
        owned.wait();
    }

private:
    void own()
    {
        XSetSelectionOwner(client_.display(), selection_, window_, CurrentTime);
        client_.sync();
    }
    void answer(const QByteArray& text)
    {
        Display* d = client_.display();
        pollfd fds[2] = {{ConnectionNumber(d), POLLIN, 0}, {stop_, POLLIN, 0}};
        for (;;) {
            while (XPending(d) > 0) {
                XEvent event;
                XNextEvent(d, &event);
                if (event.type != SelectionRequest)
                    continue;
                const XSelectionRequestEvent& request = event.xselectionrequest;
                XChangeProperty(d, request.requestor, request.property, utf8_, 8, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(text.constData()),
                                int(text.size()));
                XEvent reply{};
                reply.xselection.type = SelectionNotify;
                reply.xselection.requestor = request.requestor;
                reply.xselection.selection = request.selection;
                reply.xselection.target = request.target;
                reply.xselection.property = request.property;
                reply.xselection.time = request.time;
                XSendEvent(d, request.requestor, False, 0, &reply);
                XFlush(d);
            }
            if (::poll(fds, 2, -1) < 0)
                continue;
            if (fds[1].revents & POLLIN)
                return;
        }
    }

    X11Client client_;
    Window window_ = 0;
    Atom selection_ = 0;
    Atom utf8_ = 0;
    std::thread server_;
    int stop_ = -1;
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

    talking.startDragAnswering(QByteArray("file:///home/me/report.pdf") + QByteArray(6000, 'x'));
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

// The app runs on the display Qt talks to, which a "-display" argument may have made another
// than $DISPLAY: the drags it is told of, and the sources it asks, are that display's.
TEST(XFixesDragPasteboard, TheDragsToldAreThoseOfTheDisplayTheAppRunsOn)
{
    DragSource source;
    ASSERT_TRUE(source.isOpen());
    const QByteArray display = qgetenv("DISPLAY");
    qputenv("DISPLAY", ":nowhere");
    XFixesDragPasteboard pasteboard;
    int told = 0;
    QObject::connect(&pasteboard, &Platform::DragPasteboard::changed, [&told] { ++told; });
    const int before = pasteboard.changeCount();
    qputenv("DISPLAY", display);

    source.startDragAnswering("dropped text");
    ASSERT_TRUE(waitFor([&] { return told == 1; }));
    EXPECT_EQ(pasteboard.changeCount(), before + 1);
    const auto text = pasteboard.plainString(4096);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->string, QStringLiteral("dropped text"));
}
