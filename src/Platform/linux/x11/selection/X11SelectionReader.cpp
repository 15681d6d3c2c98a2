#include "Platform/linux/x11/selection/X11SelectionReader.h"

#include "Platform/Pasteboard.h"
#include "Platform/linux/x11/X11Atoms.h"
#include "Platform/linux/x11/X11PrivateConnection.h"
#include "Platform/linux/x11/selection/X11Incremental.h"

#include <QHash>
#include <QMetaObject>

#include <chrono>
#include <cstdlib>

#include <fcntl.h>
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
constexpr x11::AtomName answerProperties[] = {
    "TOLVANE_SELECTION_0", "TOLVANE_SELECTION_1", "TOLVANE_SELECTION_2", "TOLVANE_SELECTION_3",
    "TOLVANE_SELECTION_4", "TOLVANE_SELECTION_5", "TOLVANE_SELECTION_6", "TOLVANE_SELECTION_7"};
constexpr int propertyCount = int(std::size(answerProperties));

QByteArray utf8(const QString& text)
{
    return text.toUtf8();
}

} // namespace

struct X11SelectionReader::Connection {
    x11::PrivateConnection connection;
    xcb_connection_t* c = nullptr;
    xcb_window_t window = XCB_NONE;
    xcb_atom_t selection = XCB_NONE;
    xcb_atom_t targets = XCB_NONE;
    xcb_atom_t incr = XCB_NONE;
    xcb_atom_t properties[propertyCount] = {};
};

X11SelectionReader::X11SelectionReader(const QByteArray& display, const QByteArray& selection)
    : selection_(selection)
{
    auto connection = std::make_unique<Connection>();
    connection->connection = x11::openConnection(display);
    if (!connection->connection)
        return;
    if (::pipe2(wakeFds_, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    xcb_connection_t* c = connection->c = connection->connection.get();
    connection->window = x11::createInputWindow(c, XCB_EVENT_MASK_PROPERTY_CHANGE);
    connection->selection = x11::atomNamed(c, selection_);
    connection->targets = x11::atom(c, "TARGETS");
    connection->incr = x11::atom(c, "INCR");
    for (int i = 0; i < propertyCount; ++i)
        connection->properties[i] = x11::atom(c, answerProperties[i]);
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
             x11::WaitStop stop, xcb_timestamp_t time)
        : c_(c), window_(window), time_(time), properties_(properties), index_(first),
          property_(properties[first % propertyCount]), stop_(std::move(stop))
    {}

    // Answers go to another property from now on: an owner left in the middle of an
    // incremental transfer keeps writing to the old one.
    void moveOn() { property_ = properties_[++index_ % propertyCount]; }

    // Asks the owner to convert to `target` and waits for its notice; `refusedByOwner` tells
    // whether it refused.
    x11::Waited convert(xcb_atom_t selection, xcb_atom_t target, x11::Deadline deadline,
                        bool* refusedByOwner)
    {
        xcb_delete_property(c_, window_, property_);
        xcb_convert_selection(c_, window_, selection, target, property_, time_);
        xcb_flush(c_);
        return x11::waitForEvent(
            c_, deadline,
            [&](const xcb_generic_event_t& event) {
                if (x11::eventKind(event) != XCB_SELECTION_NOTIFY)
                    return false;
                const auto& notify = reinterpret_cast<const xcb_selection_notify_event_t&>(event);
                if (notify.target != target)
                    return false;
                // An answer meant for another (abandoned) request names another property.
                if (notify.property != XCB_NONE && notify.property != property_)
                    return false;
                *refusedByOwner = notify.property == XCB_NONE;
                return true;
            },
            stop_);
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

    // The rest of an incremental transfer whose announcement is in our property.
    x11::IncrementalRead readIncremental(qint64 limit, int answerMilliseconds, x11::Deadline end)
    {
        const auto announced = property(true, 4, false);
        // Read without deleting the property, since the deletion is what starts the transfer.
        deleteProperty();
        x11::IncrementalLimits limits;
        limits.maximumBytes = limit;
        limits.chunkBound = std::chrono::milliseconds(answerMilliseconds);
        limits.end = end;
        limits.drainBytes = X11SelectionReader::drainBytes;
        return x11::readIncremental(c_, window_, property_,
                                    announced ? x11::announcedSize(announced->value) : 0, limits,
                                    stop_);
    }

private:
    xcb_connection_t* c_;
    xcb_window_t window_;
    xcb_timestamp_t time_;
    const xcb_atom_t* properties_;
    int index_;
    xcb_atom_t property_;
    x11::WaitStop stop_;
};

} // namespace

SelectionContents X11SelectionReader::perform(const Job& job)
{
    using Outcome = SelectionContents::Outcome;
    SelectionContents contents;
    Connection& x = *connection_;
    const quint64 id = job.id;
    Transfer transfer(x.c, x.window, x.properties, int(id % propertyCount),
                      x11::WaitStop{[this, id] { return stopping_ || latest_ != id; }, wakeFds_[0]},
                      job.limits.time);
    const auto started = Clock::now();
    const auto end = started + std::chrono::milliseconds(job.limits.totalMilliseconds);
    const auto answerBy = [&] {
        return std::min(end,
                        Clock::now() + std::chrono::milliseconds(job.limits.answerMilliseconds));
    };
    const auto failed = [&](x11::Waited wait) {
        contents.outcome = wait == x11::Waited::stopped ? Outcome::abandoned : Outcome::noAnswer;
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
            const QByteArray name = x11::atomText(x.c, values[i]);
            if (name.isEmpty() || atoms.contains(name))
                continue;
            atoms.insert(name, values[i]);
            contents.targets << name;
        }
    };
    // A drag's source lists its types on its window or in its first message, and many never
    // answer TARGETS.
    if (job.limits.dragTypes) {
        Reply<xcb_get_property_reply_t> listed(xcb_get_property_reply(
            x.c,
            xcb_get_property(x.c, 0, owner->owner, x11::atom(x.c, "XdndTypeList"), XCB_ATOM_ATOM, 0,
                             1024),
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
        if (const auto wait = transfer.convert(x.selection, x.targets, answerBy(), &refused);
            wait != x11::Waited::matched)
            return failed(wait);
        if (refused) {
            contents.outcome = Outcome::read;
            return contents;
        }
        const auto list = transfer.property(true, qint64(maxTargets) * 4);
        if (!list)
            return failed(x11::Waited::broken);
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
        if (const auto wait = transfer.convert(x.selection, target, answerBy(), &refused);
            wait != x11::Waited::matched)
            return failed(wait);
        if (refused)
            continue;
        const auto head = transfer.property(false);
        if (!head)
            return failed(x11::Waited::broken);
        if (head->type == x.incr) {
            using Read = x11::IncrementalRead::Outcome;
            const x11::IncrementalRead read =
                transfer.readIncremental(limit, job.limits.answerMilliseconds, end);
            switch (read.outcome) {
            case Read::complete:
                contents.data.append({name, read.bytes});
                continue;
            case Read::refused:
                contents.refusedBytes = read.refusedBytes;
                transfer.moveOn();
                continue;
            case Read::unfinished:
                contents.refusedBytes = read.refusedBytes;
                return unfinished();
            case Read::timedOut:
                return failed(x11::Waited::timedOut);
            case Read::stopped:
                return failed(x11::Waited::stopped);
            case Read::broken:
                return failed(x11::Waited::broken);
            }
        }
        if (head->bytesLeft > limit) {
            contents.refusedBytes = head->bytesLeft;
            transfer.deleteProperty();
            continue;
        }
        const auto whole = transfer.property(true, head->bytesLeft);
        if (!whole)
            return failed(x11::Waited::broken);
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
