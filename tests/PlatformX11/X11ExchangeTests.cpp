// The X11 toolkit every backend talks to the server through: atoms per connection, the one wait
// for an event on a connection of our own, and the one filter of Qt's property notices.

#include "Platform/linux/x11/X11Connection.h"
#include "Platform/linux/x11/X11PrivateConnection.h"
#include "Platform/linux/x11/X11PropertyChanges.h"
#include "Support/WaitFor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

#include <sys/eventfd.h>
#include <unistd.h>

namespace x11 = Platform::linux_backend::x11;

namespace {

// A property change on our own window: the server tells it to the window's connection.
void touch(xcb_connection_t* c, xcb_window_t window)
{
    const char byte = 'x';
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, x11::atom(c, "TOLVANE_CLOCK"),
                        XCB_ATOM_STRING, 8, 1, &byte);
    x11::roundTrip(c);
}

bool isPropertyNotice(const xcb_generic_event_t& event)
{
    return x11::eventKind(event) == XCB_PROPERTY_NOTIFY;
}

} // namespace

TEST(X11Exchange, AnAtomIsTheServersOnEveryConnection)
{
    const x11::PrivateConnection one = x11::openConnection();
    const x11::PrivateConnection two = x11::openConnection();
    ASSERT_TRUE(one && two);
    const xcb_atom_t targets = x11::atom(one.get(), "TARGETS");
    EXPECT_NE(targets, xcb_atom_t(XCB_ATOM_NONE));
    // Cached on the first, asked afresh on the second, named alike from data.
    EXPECT_EQ(x11::atom(one.get(), "TARGETS"), targets);
    EXPECT_EQ(x11::atom(two.get(), "TARGETS"), targets);
    EXPECT_EQ(x11::atomNamed(two.get(), "TARGETS"), targets);
    EXPECT_EQ(x11::atomText(one.get(), targets), QByteArray("TARGETS"));
    EXPECT_EQ(x11::atom(nullptr, "TARGETS"), xcb_atom_t(XCB_ATOM_NONE));
}

TEST(X11Exchange, AWaitEndsAtItsEventItsDeadlineOrItsStop)
{
    const x11::PrivateConnection connection = x11::openConnection();
    ASSERT_TRUE(connection);
    xcb_connection_t* c = connection.get();
    const xcb_window_t window = x11::createInputWindow(c, XCB_EVENT_MASK_PROPERTY_CHANGE);
    const auto in = [](int milliseconds) {
        return std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    };

    // Every event is shown to the predicate until one matches; the others are passed over.
    touch(c, window);
    touch(c, window);
    int seen = 0;
    EXPECT_EQ(x11::waitForEvent(c, in(5000),
                                [&seen](const xcb_generic_event_t& event) {
                                    return isPropertyNotice(event) && ++seen == 2;
                                }),
              x11::Waited::matched);
    EXPECT_EQ(seen, 2);

    EXPECT_EQ(x11::waitForEvent(c, in(30), isPropertyNotice), x11::Waited::timedOut);

    // A stop that is due does not cost the answer already here.
    touch(c, window);
    const x11::WaitStop due{[] { return true; }, -1};
    EXPECT_EQ(x11::waitForEvent(c, in(5000), isPropertyNotice, due), x11::Waited::matched);
    EXPECT_EQ(x11::waitForEvent(c, in(5000), isPropertyNotice, due), x11::Waited::stopped);

    // A stop asked for from another thread wakes the wait long before its deadline.
    const int wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    ASSERT_GE(wake, 0);
    std::atomic<bool> stopping{false};
    std::thread stopper([&] {
        stopping = true;
        const uint64_t one = 1;
        [[maybe_unused]] const auto written = ::write(wake, &one, sizeof one);
    });
    EXPECT_EQ(x11::waitForEvent(c, in(600'000), isPropertyNotice,
                                x11::WaitStop{[&] { return stopping.load(); }, wake}),
              x11::Waited::stopped);
    stopper.join();
    ::close(wake);
}

TEST(X11Exchange, EverySubscriptionHearsQtsPropertyNoticesWhileItLives)
{
    xcb_connection_t* c = x11::connection();
    ASSERT_NE(c, nullptr);
    const xcb_window_t root = x11::root();
    const xcb_atom_t property = x11::atomNamed(c, "TOLVANE_TEST_PROPERTY");
    int first = 0;
    int second = 0;
    std::unique_ptr<x11::PropertyChanges> later;
    const auto heard = [property](const xcb_property_notify_event_t& notify) {
        return notify.atom == property;
    };
    // The first ends the second as the notice goes round: the second no longer hears it.
    auto earlier = std::make_unique<x11::PropertyChanges>(
        root, [&](const xcb_property_notify_event_t& notify) {
            if (!heard(notify))
                return;
            ++first;
            later.reset();
        });
    later = std::make_unique<x11::PropertyChanges>(
        root, [&](const xcb_property_notify_event_t& notify) { second += heard(notify) ? 1 : 0; });
    const auto change = [&] {
        const char byte = 'x';
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, root, property, XCB_ATOM_STRING, 8, 1, &byte);
        xcb_flush(c);
    };
    change();
    ASSERT_TRUE(waitFor([&] { return first == 1; }));
    EXPECT_EQ(second, 0);
    earlier.reset();
    change();
    // A later subscription hears the next notice; the ended one does not.
    int third = 0;
    x11::PropertyChanges last(
        root, [&](const xcb_property_notify_event_t& notify) { third += heard(notify) ? 1 : 0; });
    change();
    ASSERT_TRUE(waitFor([&] { return third >= 1; }));
    EXPECT_EQ(first, 1);
    xcb_delete_property(c, root, property);
    xcb_flush(c);
}
