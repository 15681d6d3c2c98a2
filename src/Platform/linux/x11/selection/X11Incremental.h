#pragma once

// The one reader of X11's incremental transfers (INCR): an owner whose content is too large
// for one property announces its size and hands the content over in chunks, each a new value
// of the requestor's property that the requestor deletes once read, until an empty one. The
// size announced is a lower bound, so the limit is applied again as the chunks arrive. A
// transfer above the limit still runs to its end, its chunks deleted unread (only their lengths
// are asked for): its owner waits for each deletion before it serves anyone else, the user's
// own paste included; but never past the deadline or `drainBytes`, so an owner whose transfer
// never ends costs one read.

#include "Platform/linux/x11/X11PrivateConnection.h"

#include <QByteArray>

#include <limits>

namespace Platform::linux_backend::x11 {

struct IncrementalLimits {
    // The most bytes kept.
    qint64 maximumBytes = 0;
    // How long each chunk may take to come (0: until `end`).
    std::chrono::milliseconds chunkBound{0};
    // When the whole transfer must be over.
    Deadline end = Deadline::max();
    // How many bytes of a transfer above the limit are let run to their end unread, at most.
    qint64 drainBytes = std::numeric_limits<qint64>::max();
};

struct IncrementalRead {
    enum class Outcome {
        complete,   // `bytes` holds the whole content
        refused,    // above the limit; it ran to its end unread
        unfinished, // above the limit, and left before its end (deadline, budget, stop)
        timedOut,   // a chunk did not come in time
        stopped,    // the wait's stop ended it
        broken      // the connection broke
    };
    Outcome outcome = Outcome::broken;
    QByteArray bytes;
    // Refused or unfinished: the size known when it was refused (at least that much).
    qint64 refusedBytes = 0;
};

// The size an INCR property's value announces (0 when it holds none).
qint64 announcedSize(const QByteArray& value);

// Reads the incremental transfer an owner started in `property` of our `window` on `c`, whose
// announcement (`announced` bytes) the caller has read and deleted: the deletion is what starts
// the transfer, also of a content above the limit, since never starting it would leave the
// owner waiting for us, deaf to every other paste. The events of `c` are the read's meanwhile.
IncrementalRead readIncremental(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property,
                                qint64 announced, const IncrementalLimits& limits,
                                const WaitStop& stop = {});

} // namespace Platform::linux_backend::x11
