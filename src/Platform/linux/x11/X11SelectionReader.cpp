#include "Platform/linux/x11/X11SelectionReader.h"

#include "Platform/Pasteboard.h"

#include <QHash>
#include <QMetaObject>

#include <chrono>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <xcb/xcb.h>

namespace Platform::linux_backend {

namespace {

using Clock = std::chrono::steady_clock;

template <typename T> struct Reply {
    T* value = nullptr;
    Reply(T* v) : value(v) {}
    ~Reply() { std::free(value); }
    Reply(const Reply&) = delete;
    Reply& operator=(const Reply&) = delete;
    T* operator->() const { return value; }
    explicit operator bool() const { return value != nullptr; }
};

// Each read asks the owner to answer into a property of its own, so a late answer to an
// abandoned read is never taken for the answer to the next one.
constexpr int propertyCount = 8;

QByteArray utf8(const QString& text)
{
    return text.toUtf8();
}

} // namespace

struct X11SelectionReader::Connection {
    xcb_connection_t* c = nullptr;
    xcb_window_t window = XCB_NONE;
    xcb_atom_t selection = XCB_NONE;
    xcb_atom_t targets = XCB_NONE;
    xcb_atom_t incr = XCB_NONE;
    xcb_atom_t properties[propertyCount] = {};
    QHash<xcb_atom_t, QByteArray> names;

    ~Connection()
    {
        if (c)
            xcb_disconnect(c);
    }

    xcb_atom_t intern(const QByteArray& name) const
    {
        Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
            c, xcb_intern_atom(c, 0, quint16(name.size()), name.constData()), nullptr));
        return reply ? reply->atom : XCB_NONE;
    }

    QByteArray name(xcb_atom_t atom)
    {
        const auto it = names.constFind(atom);
        if (it != names.constEnd())
            return *it;
        Reply<xcb_get_atom_name_reply_t> reply(
            xcb_get_atom_name_reply(c, xcb_get_atom_name(c, atom), nullptr));
        QByteArray result;
        if (reply)
            result = QByteArray(xcb_get_atom_name_name(reply.value),
                                xcb_get_atom_name_name_length(reply.value));
        names.insert(atom, result);
        return result;
    }
};

X11SelectionReader::X11SelectionReader(const QByteArray& display, const QByteArray& selection)
    : selection_(selection)
{
    auto connection = std::make_unique<Connection>();
    connection->c = xcb_connect(display.isEmpty() ? nullptr : display.constData(), nullptr);
    if (!connection->c || xcb_connection_has_error(connection->c))
        return;
    if (::pipe2(wakeFds_, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    xcb_connection_t* c = connection->c;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    connection->window = xcb_generate_id(c);
    const quint32 events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(c, XCB_COPY_FROM_PARENT, connection->window, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                      &events);
    connection->selection = connection->intern(selection_);
    connection->targets = connection->intern("TARGETS");
    connection->incr = connection->intern("INCR");
    for (int i = 0; i < propertyCount; ++i)
        connection->properties[i] =
            connection->intern("TOLVANE_SELECTION_" + QByteArray::number(i));
    xcb_flush(c);
    connection_ = connection.release();
    worker_ = std::thread([this] { run(); });
}

X11SelectionReader::~X11SelectionReader()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wanted_.notify_all();
    wake();
    if (worker_.joinable())
        worker_.join();
    delete connection_;
    for (int fd : wakeFds_) {
        if (fd >= 0)
            ::close(fd);
    }
}

void X11SelectionReader::wake()
{
    if (wakeFds_[1] >= 0) {
        const char byte = 1;
        [[maybe_unused]] const auto written = ::write(wakeFds_[1], &byte, 1);
    }
}

void X11SelectionReader::read(const Limits& limits, QObject* context, Done done)
{
    if (!connection_) {
        SelectionContents none;
        deliver(Job{0, limits, context, std::move(done)}, none);
        return;
    }
    std::optional<Job> superseded;
    {
        std::lock_guard lock(mutex_);
        const quint64 id = ++latest_;
        superseded = std::exchange(next_, Job{id, limits, context, std::move(done)});
    }
    wanted_.notify_all();
    wake();
    if (superseded) {
        SelectionContents abandoned;
        abandoned.outcome = SelectionContents::Outcome::abandoned;
        deliver(std::move(*superseded), abandoned);
    }
}

void X11SelectionReader::deliver(Job job, SelectionContents contents)
{
    if (!job.context || !job.done)
        return;
    QMetaObject::invokeMethod(
        job.context.data(),
        [done = std::move(job.done), contents = std::move(contents)]() mutable {
            done(std::move(contents));
        },
        Qt::QueuedConnection);
}

void X11SelectionReader::run()
{
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wanted_.wait(lock, [this] { return stopping_ || next_; });
            if (stopping_)
                return;
            job = std::move(*next_);
            next_.reset();
        }
        SelectionContents contents = perform(job);
        deliver(std::move(job), std::move(contents));
    }
}

namespace {

// One read on the worker: its connection, its property, its deadlines and how to tell that it
// was overtaken.
class Transfer {
public:
    Transfer(xcb_connection_t* c, xcb_window_t window, const xcb_atom_t* properties, int first,
             int wakeFd, std::function<bool()> abandoned, xcb_timestamp_t time)
        : c_(c), window_(window), time_(time), properties_(properties), index_(first),
          property_(properties[first % propertyCount]), wakeFd_(wakeFd),
          abandoned_(std::move(abandoned))
    {}

    // Answers go to another property from now on: an owner left in the middle of an
    // incremental transfer keeps writing to the old one.
    void moveOn() { property_ = properties_[++index_ % propertyCount]; }

    enum class Wait { event, timeout, abandoned, broken };

    // Waits for the next event on our window until `deadline`, or until a newer read (or the
    // reader's end) is asked for.
    Wait next(Clock::time_point deadline, xcb_generic_event_t** event)
    {
        for (;;) {
            if (xcb_connection_has_error(c_))
                return Wait::broken;
            // An answer already here is taken even when a newer read is asked for: an owner
            // that quits after its answer (a one-shot copy) leaves the selection, and the read
            // its leaving starts must not cost us the content we were just handed.
            if ((*event = xcb_poll_for_event(c_)))
                return Wait::event;
            if (abandoned_())
                return Wait::abandoned;
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0)
                return Wait::timeout;
            pollfd fds[2] = {{xcb_get_file_descriptor(c_), POLLIN, 0}, {wakeFd_, POLLIN, 0}};
            ::poll(fds, 2, int(std::min<qint64>(left.count(), 1000)));
            if (fds[1].revents & POLLIN) {
                char drain[64];
                while (::read(wakeFd_, drain, sizeof drain) > 0) {
                }
            }
        }
    }

    // Asks the owner to convert to `target` and waits for its notice.
    std::optional<Wait> convert(xcb_atom_t selection, xcb_atom_t target, Clock::time_point deadline,
                                bool* refusedByOwner)
    {
        xcb_delete_property(c_, window_, property_);
        xcb_convert_selection(c_, window_, selection, target, property_, time_);
        xcb_flush(c_);
        for (;;) {
            xcb_generic_event_t* event = nullptr;
            const Wait wait = next(deadline, &event);
            if (wait != Wait::event)
                return wait;
            const bool isNotify =
                (event->response_type & ~0x80) == XCB_SELECTION_NOTIFY &&
                reinterpret_cast<xcb_selection_notify_event_t*>(event)->target == target;
            bool refused = false;
            if (isNotify) {
                auto* notify = reinterpret_cast<xcb_selection_notify_event_t*>(event);
                refused = notify->property == XCB_NONE;
                // An answer meant for another (abandoned) request names another property.
                if (!refused && notify->property != property_) {
                    std::free(event);
                    continue;
                }
            }
            std::free(event);
            if (isNotify) {
                *refusedByOwner = refused;
                return std::nullopt;
            }
        }
    }

    struct Property {
        xcb_atom_t type = XCB_NONE;
        quint8 format = 0;
        QByteArray value;
        qint64 bytesLeft = 0;
    };
    // The property's type and size without its value, or the whole value (deleting it).
    std::optional<Property> property(bool withValue, qint64 sizeHint = 0, bool remove = true)
    {
        const quint32 words = withValue ? quint32((sizeHint + 3) / 4 + 1) : 0;
        Reply<xcb_get_property_reply_t> reply(
            xcb_get_property_reply(c_,
                                   xcb_get_property(c_, withValue && remove ? 1 : 0, window_,
                                                    property_, XCB_GET_PROPERTY_TYPE_ANY, 0, words),
                                   nullptr));
        if (!reply)
            return std::nullopt;
        Property p;
        p.type = reply->type;
        p.format = reply->format;
        p.bytesLeft = reply->bytes_after;
        const int length = xcb_get_property_value_length(reply.value);
        p.value = QByteArray(static_cast<const char*>(xcb_get_property_value(reply.value)), length);
        return p;
    }

    void deleteProperty()
    {
        xcb_delete_property(c_, window_, property_);
        xcb_flush(c_);
    }

    xcb_atom_t propertyAtom() const { return property_; }

private:
    xcb_connection_t* c_;
    xcb_window_t window_;
    xcb_timestamp_t time_;
    const xcb_atom_t* properties_;
    int index_;
    xcb_atom_t property_;
    int wakeFd_;
    std::function<bool()> abandoned_;
};

// Whether a property-notify event tells that a new chunk lies in `property`.
bool isNewChunk(const xcb_generic_event_t* event, xcb_atom_t property)
{
    if ((event->response_type & ~0x80) != XCB_PROPERTY_NOTIFY)
        return false;
    const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
    return notify->atom == property && notify->state == XCB_PROPERTY_NEW_VALUE;
}

// Lets an incremental transfer that we do not keep run to its end: each chunk is deleted
// unread, which is the owner's cue for the next one, until the empty chunk that ends it. An
// owner left waiting for a deletion serves nobody else (xclip serves one requester at a time),
// so the user's own paste would wait for ever. But an owner whose transfer never ends is left
// at the read's deadline, after `budget` bytes, or when a newer copy took its place (it no
// longer owns the clipboard then). True once the owner finished.
bool finishUnread(Transfer& transfer, int answerMilliseconds, Clock::time_point end, qint64 budget)
{
    qint64 drained = 0;
    for (;;) {
        const auto deadline =
            std::min(end, Clock::now() + std::chrono::milliseconds(answerMilliseconds));
        xcb_generic_event_t* event = nullptr;
        if (transfer.next(deadline, &event) != Transfer::Wait::event)
            return false;
        const bool chunk = isNewChunk(event, transfer.propertyAtom());
        std::free(event);
        if (!chunk)
            continue;
        // Only the chunk's length is asked for, never its bytes.
        const auto head = transfer.property(false);
        transfer.deleteProperty();
        if (!head)
            return false;
        if (head->bytesLeft == 0)
            return true;
        drained += head->bytesLeft;
        if (drained > budget)
            return false;
    }
}

} // namespace

SelectionContents X11SelectionReader::perform(const Job& job)
{
    using Outcome = SelectionContents::Outcome;
    SelectionContents contents;
    Connection& x = *connection_;
    const quint64 id = job.id;
    Transfer transfer(
        x.c, x.window, x.properties, int(id % propertyCount), wakeFds_[0],
        [this, id] { return stopping_ || latest_ != id; }, job.limits.time);
    const auto started = Clock::now();
    const auto end = started + std::chrono::milliseconds(job.limits.totalMilliseconds);
    const auto answerBy = [&] {
        return std::min(end,
                        Clock::now() + std::chrono::milliseconds(job.limits.answerMilliseconds));
    };
    const auto failed = [&](Transfer::Wait wait) {
        contents.outcome =
            wait == Transfer::Wait::abandoned ? Outcome::abandoned : Outcome::noAnswer;
        contents.data.clear();
        return contents;
    };
    // A transfer above the limit that did not end within its budget: the copy was too large,
    // and the owner, still in the middle of it, answers nothing more; a newer copy took over.
    const auto unfinished = [&] {
        contents.outcome = stopping_ || latest_ != id ? Outcome::abandoned : Outcome::read;
        contents.data.clear();
        return contents;
    };

    Reply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(x.c, xcb_get_selection_owner(x.c, x.selection), nullptr));
    if (!owner || owner->owner == XCB_NONE)
        return contents;

    QHash<QByteArray, xcb_atom_t> atoms;
    const auto take = [&](const xcb_atom_t* values, qsizetype count) {
        for (qsizetype i = 0; i < count; ++i) {
            const QByteArray name = x.name(values[i]);
            if (name.isEmpty() || atoms.contains(name))
                continue;
            atoms.insert(name, values[i]);
            contents.targets << name;
        }
    };
    // A drag's source lists its types on its window or in its first message, and many never
    // answer TARGETS.
    if (job.limits.dragTypes) {
        Reply<xcb_get_property_reply_t> listed(
            xcb_get_property_reply(x.c,
                                   xcb_get_property(x.c, 0, owner->owner, x.intern("XdndTypeList"),
                                                    XCB_ATOM_ATOM, 0, 1024),
                                   nullptr));
        if (listed && listed->format == 32 && xcb_get_property_value_length(listed.value) > 0)
            take(static_cast<const xcb_atom_t*>(xcb_get_property_value(listed.value)),
                 xcb_get_property_value_length(listed.value) / qsizetype(sizeof(xcb_atom_t)));
        else
            take(reinterpret_cast<const xcb_atom_t*>(job.limits.enterTypes.constData()),
                 job.limits.enterTypes.size());
    }
    bool refused = false;
    if (contents.targets.isEmpty()) {
        if (auto wait = transfer.convert(x.selection, x.targets, answerBy(), &refused))
            return failed(*wait);
        if (refused) {
            contents.outcome = Outcome::read;
            return contents;
        }
        const auto list = transfer.property(true, qint64(maxTargets) * 4);
        if (!list)
            return failed(Transfer::Wait::broken);
        // A list too long for one request comes in chunks (INCR); it is not read.
        contents.targetsCut = list->bytesLeft > 0 || list->type == x.incr;
        if (list->format == 32 && list->type != x.incr)
            take(reinterpret_cast<const xcb_atom_t*>(list->value.constData()),
                 list->value.size() / qsizetype(sizeof(xcb_atom_t)));
    }

    // A copy marked concealed or transient is not ours to read: its owner may serve only a
    // few requests (a password tool's one-shot copy), and asking for the content would use
    // one of them up. The offered targets are enough to know it is secret.
    if (isConcealed(contents.targets)) {
        contents.outcome = Outcome::read;
        return contents;
    }

    for (const QByteArray& name : chooseTargets(contents.targets)) {
        const xcb_atom_t target = atoms.value(name);
        const bool text =
            name == "UTF8_STRING" || name == "STRING" || name.startsWith("text/plain");
        const qint64 limit = text && job.limits.maximumTextBytes > 0 ? job.limits.maximumTextBytes
                                                                     : job.limits.maximumBytes;
        if (auto wait = transfer.convert(x.selection, target, answerBy(), &refused))
            return failed(*wait);
        if (refused)
            continue;
        const auto head = transfer.property(false);
        if (!head)
            return failed(Transfer::Wait::broken);
        if (head->type == x.incr) {
            // The owner hands the content over in chunks; the size it announces is a lower
            // bound, so the limit is applied again as the chunks arrive. It is read without
            // deleting the property, since the deletion is what starts the transfer.
            const auto announced = transfer.property(true, 4, false);
            qint64 size = 0;
            if (announced && announced->value.size() >= 4) {
                quint32 value = 0;
                std::memcpy(&value, announced->value.constData(), 4);
                size = value;
            }
            // The deletion below starts the transfer, also of a copy above the limit: never
            // starting it would leave the owner waiting for us, deaf to every other paste.
            transfer.deleteProperty();
            if (size > limit) {
                contents.refusedBytes = size;
                if (!finishUnread(transfer, job.limits.answerMilliseconds, end, drainBytes))
                    return unfinished();
                transfer.moveOn();
                continue;
            }
            QByteArray value;
            value.reserve(size);
            bool complete = false;
            while (!complete) {
                xcb_generic_event_t* event = nullptr;
                const auto wait = transfer.next(answerBy(), &event);
                if (wait != Transfer::Wait::event)
                    return failed(wait);
                const bool chunk = isNewChunk(event, transfer.propertyAtom());
                std::free(event);
                if (!chunk)
                    continue;
                const auto chunkHead = transfer.property(false);
                if (!chunkHead)
                    return failed(Transfer::Wait::broken);
                const auto piece = transfer.property(true, chunkHead->bytesLeft);
                if (!piece)
                    return failed(Transfer::Wait::broken);
                if (piece->value.isEmpty()) {
                    complete = true;
                } else if (value.size() + piece->value.size() > limit) {
                    // Reading the piece deleted it; the rest runs to its end unread.
                    contents.refusedBytes = value.size() + piece->value.size();
                    value.clear();
                    if (!finishUnread(transfer, job.limits.answerMilliseconds, end, drainBytes))
                        return unfinished();
                    transfer.moveOn();
                    break;
                } else {
                    value.append(piece->value);
                }
            }
            if (complete)
                contents.data.append({name, value});
            continue;
        }
        if (head->bytesLeft > limit) {
            contents.refusedBytes = head->bytesLeft;
            transfer.deleteProperty();
            continue;
        }
        const auto whole = transfer.property(true, head->bytesLeft);
        if (!whole)
            return failed(Transfer::Wait::broken);
        contents.data.append({name, whole->value});
        // The hint is read first; a copy it calls secret is left unread from here on.
        if (name == PasteboardTypes::passwordManagerHint.toUtf8() &&
            whole->value.trimmed() == "secret")
            break;
    }
    contents.outcome = Outcome::read;
    return contents;
}

bool X11SelectionReader::isConcealed(const QList<QByteArray>& offered)
{
    for (const QByteArray& name : offered) {
        if (PasteboardTypes::concealedMarkers.contains(QString::fromUtf8(name)))
            return true;
    }
    return false;
}

QList<QByteArray> X11SelectionReader::chooseTargets(const QList<QByteArray>& offered)
{
    namespace Types = PasteboardTypes;
    QList<QByteArray> chosen;
    const auto firstOf = [&](const QList<QByteArray>& names) {
        for (const QByteArray& name : names) {
            if (offered.contains(name)) {
                chosen << name;
                return;
            }
        }
    };
    for (const QByteArray& name : offered) {
        const QString text = QString::fromUtf8(name);
        if (text == Types::passwordManagerHint || Types::concealedMarkers.contains(text) ||
            text == Types::mimeType(Types::remoteClipboard))
            chosen << name;
    }
    firstOf({QByteArrayLiteral("text/plain;charset=utf-8"), QByteArrayLiteral("UTF8_STRING"),
             QByteArrayLiteral("text/plain;charset=UTF-8"), QByteArrayLiteral("text/plain"),
             QByteArrayLiteral("STRING")});
    firstOf({utf8(Types::mimeType(Types::html))});
    firstOf({QByteArrayLiteral("text/rtf"), QByteArrayLiteral("application/rtf"),
             QByteArrayLiteral("text/richtext")});
    firstOf({QByteArrayLiteral("image/gif"), QByteArrayLiteral("image/png"),
             QByteArrayLiteral("image/jpeg"), QByteArrayLiteral("image/jpg"),
             QByteArrayLiteral("image/heic"), QByteArrayLiteral("image/heif"),
             QByteArrayLiteral("image/tiff")});
    firstOf({utf8(Types::mimeType(Types::fileUrl))});
    firstOf({utf8(Types::mimeType(Types::flatRtfd))});
    return chosen;
}

} // namespace Platform::linux_backend
