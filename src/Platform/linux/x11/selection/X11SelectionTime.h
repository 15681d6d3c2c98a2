#pragma once

// The X server's clock as the toolkit's connection keeps it. The toolkit stamps every selection
// it claims (the CLIPBOARD of a copy, the XdndSelection of a drag) with the latest time it has
// seen in an event, and it takes that time from the selection requests of other programs too,
// whose time is whatever the requester wrote. One file manager asks for a dropped file with the
// wall clock in seconds, weeks ahead of the server's milliseconds: from then on the server
// ignores every claim of ours as coming from the future, and the app can no longer copy
// anything until it restarts. The guard sees each event before the toolkit does and turns a
// request stamped ahead of the server into one for "now" (CurrentTime, which a requester may
// always use, which the toolkit answers for the clipboard); a drag's requester stamped so is
// answered by the guard itself from the drag's data (`setOwnDragData`), since the toolkit
// answers a drag's requests only at the drag's own time, which it would have taken from the
// requester. Requests stamped in the past or "now" pass unchanged.

#include <QByteArray>

class QMimeData;

#include <optional>

#include <xcb/xcb.h>

namespace Platform::linux_backend::x11 {

// Installs the guard on the application's native events; once, later calls do nothing. Needs
// the GUI application.
void guardSelectionTimes();

// The data of our own drag under way (or just dropped), for the requests the guard answers;
// kept while it lives.
void setOwnDragData(const QMimeData* data);

// The server's time now, asked of the server on a connection of the guard's own (a property
// change and its notice); none without a display or when the server does not answer within a
// fifth of a second.
std::optional<xcb_timestamp_t> serverTime();

// Whether server time `a` comes after `b`, on the clock's 32-bit circle.
constexpr bool isLater(xcb_timestamp_t a, xcb_timestamp_t b)
{
    return qint32(a - b) > 0;
}

// What the guard does with a request for a selection stamped `requested` when the latest
// server time it knows is `known` and asking the server gives `now` (asked only when needed):
// the time the request keeps, or "now" in its place.
struct RequestTime {
    xcb_timestamp_t time = XCB_CURRENT_TIME;
    bool askedServer = false;
    bool rewritten = false;
};
template <typename AskServer>
RequestTime checkRequestTime(xcb_timestamp_t requested, xcb_timestamp_t known, AskServer ask)
{
    if (requested == XCB_CURRENT_TIME || (known != XCB_CURRENT_TIME && !isLater(requested, known)))
        return {requested, false, false};
    const std::optional<xcb_timestamp_t> now = ask();
    if (!now || !isLater(requested, *now))
        return {requested, true, false};
    return {XCB_CURRENT_TIME, true, true};
}

} // namespace Platform::linux_backend::x11
