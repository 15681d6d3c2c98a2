#pragma once

// A connection of our own to the X server, apart from Qt's: for the exchanges with other
// programs that must never hold up the main loop (asking a selection's owner, a drag's source)
// or that must hear events Qt's connection does not (the server's clock, XFixes notices). It
// is opened and closed here, and waited on here: `waitForEvent` is the one loop that waits for
// an event on such a connection until a deadline.

#include <QByteArray>

#include <chrono>
#include <functional>
#include <memory>

#include <xcb/xcb.h>

namespace Platform::linux_backend::x11 {

// Closes a connection of ours, forgetting its atoms first.
void closeConnection(xcb_connection_t* c);

struct CloseConnection {
    void operator()(xcb_connection_t* c) const { closeConnection(c); }
};
using PrivateConnection = std::unique_ptr<xcb_connection_t, CloseConnection>;

// Connects to `display` (empty: $DISPLAY); null when that fails. `screen`, when given, gets
// the display's default screen number. Any thread.
PrivateConnection openConnection(const QByteArray& display = {}, int* screen = nullptr);

// A 1×1 input-only window of `c` on the first screen's root, off screen, hearing `events`
// (an xcb event mask): where answers are written for us and property notices come.
xcb_window_t createInputWindow(xcb_connection_t* c, quint32 events = XCB_EVENT_MASK_NO_EVENT);

// A round trip: when it returns, the server has done every request sent before it.
void roundTrip(xcb_connection_t* c);

using Deadline = std::chrono::steady_clock::time_point;

// What ended a wait.
enum class Waited {
    matched,  // an event `matches` accepted came
    timedOut, // the deadline passed first
    stopped,  // the waiter's `stop` said so, or the X server is gone for the app
    broken    // the connection broke
};

// What else ends a wait besides its deadline: a newer read taking over, the reader's end.
struct WaitStop {
    // Asked before each sleep; true ends the wait as stopped.
    std::function<bool()> stopped;
    // Read end of a pipe or eventfd that is made readable to wake the wait at once, or -1
    // (the wait then looks at `stopped` at least every few tens of milliseconds). Drained here.
    int wakeFd = -1;
};

// Waits on `c`, a connection of ours, until an event that `matches` accepts comes, or the
// deadline, a stop or a broken connection ends the wait. Every event that arrives meanwhile is
// handed to `matches` (which may keep what it needs of it, or count it) and then freed: the
// connection's events are the waiter's alone. An event already queued is taken even when a stop
// is due: an answer handed over is never lost to the stop it caused. Any thread; never on
// Qt's connection, whose events are Qt's.
Waited waitForEvent(xcb_connection_t* c, Deadline deadline,
                    const std::function<bool(const xcb_generic_event_t&)>& matches,
                    const WaitStop& stop = {});

// The kind of an event, without the bit that marks one sent by another client.
inline quint8 eventKind(const xcb_generic_event_t& event)
{
    return event.response_type & 0x7f;
}

} // namespace Platform::linux_backend::x11
