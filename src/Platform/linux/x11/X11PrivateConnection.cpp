#include "Platform/linux/x11/X11PrivateConnection.h"

#include "Platform/linux/x11/X11Atoms.h"
#include "Platform/linux/x11/X11ConnectionLoss.h"

#include <algorithm>
#include <cstdlib>

#include <poll.h>
#include <unistd.h>

namespace Platform::linux_backend::x11 {

namespace {
// How long a wait with no wake descriptor sleeps at most before it looks at its stop again.
constexpr qint64 stopLookMilliseconds = 50;
} // namespace

void closeConnection(xcb_connection_t* c)
{
    if (!c)
        return;
    forgetAtoms(c);
    xcb_disconnect(c);
}

PrivateConnection openConnection(const QByteArray& display, int* screen)
{
    xcb_connection_t* c = xcb_connect(display.isEmpty() ? nullptr : display.constData(), screen);
    if (c && xcb_connection_has_error(c)) {
        // A failed connection is still an object of its own, freed by disconnecting it.
        xcb_disconnect(c);
        c = nullptr;
    }
    return PrivateConnection(c);
}

xcb_window_t createInputWindow(xcb_connection_t* c, quint32 events)
{
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_window_t window = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, -1, -1, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT,
                      events != XCB_EVENT_MASK_NO_EVENT ? XCB_CW_EVENT_MASK : 0,
                      events != XCB_EVENT_MASK_NO_EVENT ? &events : nullptr);
    return window;
}

void roundTrip(xcb_connection_t* c)
{
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

Waited waitForEvent(xcb_connection_t* c, Deadline deadline,
                    const std::function<bool(const xcb_generic_event_t&)>& matches,
                    const WaitStop& stop)
{
    for (;;) {
        if (xcb_connection_has_error(c))
            return Waited::broken;
        while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
            const bool matched = matches(*event);
            std::free(event);
            if (matched)
                return Waited::matched;
        }
        if ((stop.stopped && stop.stopped()) || isConnectionLost())
            return Waited::stopped;
        const qint64 left = std::chrono::duration_cast<std::chrono::milliseconds>(
                                deadline - std::chrono::steady_clock::now())
                                .count();
        if (left <= 0)
            return Waited::timedOut;
        pollfd fds[2] = {{xcb_get_file_descriptor(c), POLLIN, 0}, {stop.wakeFd, POLLIN, 0}};
        const int watched = stop.wakeFd >= 0 ? 2 : 1;
        const qint64 sleep = stop.wakeFd >= 0 ? left : std::min(left, stopLookMilliseconds);
        ::poll(fds, nfds_t(watched), int(std::min<qint64>(sleep, 1000)));
        if (watched == 2 && (fds[1].revents & POLLIN)) {
            char drain[64];
            while (::read(stop.wakeFd, drain, sizeof drain) > 0) {
            }
        }
    }
}

} // namespace Platform::linux_backend::x11
