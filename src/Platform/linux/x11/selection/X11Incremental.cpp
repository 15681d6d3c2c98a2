#include "Platform/linux/x11/selection/X11Incremental.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace Platform::linux_backend::x11 {

namespace {

struct Chunk {
    QByteArray value;
    qint64 bytesLeft = 0;
};

// The property's length without its value, or its whole value (deleting it).
std::optional<Chunk> readChunk(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property,
                               bool withValue, qint64 sizeHint = 0)
{
    const quint32 words =
        withValue ? quint32(std::min<qint64>((sizeHint + 3) / 4 + 1, 0x3fffffff)) : 0;
    auto* reply = xcb_get_property_reply(c,
                                         xcb_get_property(c, withValue ? 1 : 0, window, property,
                                                          XCB_GET_PROPERTY_TYPE_ANY, 0, words),
                                         nullptr);
    if (!reply)
        return std::nullopt;
    Chunk chunk;
    chunk.bytesLeft = reply->bytes_after;
    chunk.value = QByteArray(static_cast<const char*>(xcb_get_property_value(reply)),
                             xcb_get_property_value_length(reply));
    std::free(reply);
    return chunk;
}

Waited nextChunk(xcb_connection_t* c, xcb_atom_t property, const IncrementalLimits& limits,
                 const WaitStop& stop)
{
    const Deadline deadline =
        limits.chunkBound.count() > 0
            ? std::min(limits.end, std::chrono::steady_clock::now() + limits.chunkBound)
            : limits.end;
    return waitForEvent(
        c, deadline,
        [property](const xcb_generic_event_t& event) {
            if (eventKind(event) != XCB_PROPERTY_NOTIFY)
                return false;
            const auto& notify = reinterpret_cast<const xcb_property_notify_event_t&>(event);
            return notify.atom == property && notify.state == XCB_PROPERTY_NEW_VALUE;
        },
        stop);
}

// Lets the rest of a transfer we do not keep run to its end: each chunk is deleted unread, the
// owner's cue for the next one, until the empty chunk that ends it. True once the owner
// finished.
bool finishUnread(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property,
                  const IncrementalLimits& limits, const WaitStop& stop)
{
    qint64 drained = 0;
    for (;;) {
        if (nextChunk(c, property, limits, stop) != Waited::matched)
            return false;
        // Only the chunk's length is asked for, never its bytes.
        const auto head = readChunk(c, window, property, false);
        xcb_delete_property(c, window, property);
        xcb_flush(c);
        if (!head)
            return false;
        if (head->bytesLeft == 0)
            return true;
        drained += head->bytesLeft;
        if (drained > limits.drainBytes)
            return false;
    }
}

IncrementalRead::Outcome failure(Waited waited)
{
    switch (waited) {
    case Waited::timedOut:
        return IncrementalRead::Outcome::timedOut;
    case Waited::stopped:
        return IncrementalRead::Outcome::stopped;
    case Waited::matched:
    case Waited::broken:
        break;
    }
    return IncrementalRead::Outcome::broken;
}

} // namespace

qint64 announcedSize(const QByteArray& value)
{
    if (value.size() < 4)
        return 0;
    quint32 size = 0;
    std::memcpy(&size, value.constData(), 4);
    return size;
}

IncrementalRead readIncremental(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property,
                                qint64 announced, const IncrementalLimits& limits,
                                const WaitStop& stop)
{
    using Outcome = IncrementalRead::Outcome;
    IncrementalRead read;
    const auto refuse = [&](qint64 size) {
        read.refusedBytes = size;
        read.bytes.clear();
        read.outcome = finishUnread(c, window, property, limits, stop) ? Outcome::refused
                                                                       : Outcome::unfinished;
        return read;
    };
    if (announced > limits.maximumBytes)
        return refuse(announced);
    read.bytes.reserve(announced);
    for (;;) {
        const Waited waited = nextChunk(c, property, limits, stop);
        if (waited != Waited::matched) {
            read.outcome = failure(waited);
            read.bytes.clear();
            return read;
        }
        const auto head = readChunk(c, window, property, false);
        const auto piece =
            head ? readChunk(c, window, property, true, head->bytesLeft) : std::nullopt;
        if (!piece) {
            read.outcome = Outcome::broken;
            read.bytes.clear();
            return read;
        }
        if (piece->value.isEmpty()) {
            read.outcome = Outcome::complete;
            return read;
        }
        // Reading the piece deleted it; the rest runs to its end unread.
        if (read.bytes.size() + piece->value.size() > limits.maximumBytes)
            return refuse(read.bytes.size() + piece->value.size());
        read.bytes.append(piece->value);
    }
}

} // namespace Platform::linux_backend::x11
