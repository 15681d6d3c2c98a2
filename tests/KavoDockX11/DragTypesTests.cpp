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

// Another client starting a drag that offers `types`: with more than three it lists them in
// "XdndTypeList" on its window, as X11 drag sources do; otherwise it answers a TARGETS
// conversion with them, on a thread of its own (only that thread touches its connection then).
class TypedDragSource {
public:
    explicit TypedDragSource(QList<QByteArray> types) : types_(std::move(types))
    {
        if (!client_.isOpen())
            return;
        Display* d = client_.display();
        window_ = XCreateSimpleWindow(d, client_.root(), 0, 0, 1, 1, 0, 0, 0);
        for (const QByteArray& type : types_)
            atoms_.push_back(XInternAtom(d, type.constData(), False));
        selection_ = XInternAtom(d, "XdndSelection", False);
        targets_ = XInternAtom(d, "TARGETS", False);
    }
    ~TypedDragSource()
    {
        if (server_.joinable()) {
            const uint64_t one = 1;
            [[maybe_unused]] const auto written = ::write(stop_, &one, sizeof one);
            server_.join();
            ::close(stop_);
        }
    }
    bool isOpen() const { return client_.isOpen(); }

    void startDrag()
    {
        Display* d = client_.display();
        if (atoms_.size() > 3) {
            XChangeProperty(d, window_, XInternAtom(d, "XdndTypeList", False), XA_ATOM, 32,
                            PropModeReplace, reinterpret_cast<const unsigned char*>(atoms_.data()),
                            int(atoms_.size()));
            XSetSelectionOwner(d, selection_, window_, CurrentTime);
            client_.sync();
            return;
        }
        stop_ = eventfd(0, EFD_CLOEXEC);
        std::promise<void> owning;
        auto owned = owning.get_future();
        server_ = std::thread([this, &owning] {
            XSetSelectionOwner(client_.display(), selection_, window_, CurrentTime);
            client_.sync();
            owning.set_value();
            answer();
        });
        owned.wait();
    }

private:
    void answer()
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
                XEvent reply{};
                reply.xselection.type = SelectionNotify;
                reply.xselection.requestor = request.requestor;
                reply.xselection.selection = request.selection;
                reply.xselection.target = request.target;
                reply.xselection.time = request.time;
                reply.xselection.property = None;
                if (request.target == targets_) {
                    XChangeProperty(
                        d, request.requestor, request.property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(atoms_.data()), int(atoms_.size()));
                    reply.xselection.property = request.property;
                }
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
    QList<QByteArray> types_;
    std::vector<Atom> atoms_;
    Window window_ = 0;
    Atom selection_ = 0;
    Atom targets_ = 0;
    std::thread server_;
    int stop_ = -1;
};

} // namespace

TEST(XFixesDragPasteboardTypes, AreTheListedTypesElseTheTargetsTheSourceAnswers)
{
    XFixesDragPasteboard pasteboard;
    int told = 0;
    QObject::connect(&pasteboard, &Platform::DragPasteboard::changed, [&told] { ++told; });
    pasteboard.changeCount();

    TypedDragSource listed({"text/uri-list", "text/plain", "UTF8_STRING", "x-special/thing"});
    ASSERT_TRUE(listed.isOpen());
    listed.startDrag();
    ASSERT_TRUE(waitFor([&] { return told == 1; }));
    EXPECT_EQ(pasteboard.types(),
              (QStringList{QStringLiteral("text/uri-list"), QStringLiteral("text/plain"),
                           QStringLiteral("UTF8_STRING"), QStringLiteral("x-special/thing")}));

    TypedDragSource answering({"image/png", "TARGETS"});
    answering.startDrag();
    ASSERT_TRUE(waitFor([&] { return told == 2; }));
    EXPECT_EQ(pasteboard.types(),
              (QStringList{QStringLiteral("image/png"), QStringLiteral("TARGETS")}));
}
