#include "Platform/linux/x11/XFixesDragPasteboard.h"

#include "Platform/WorkerPool.h"
#include "Platform/linux/x11/X11ConnectionLoss.h"
#include "Platform/linux/x11/X11SelectionReader.h"
#include "Platform/linux/x11/X11SelectionTime.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <poll.h>
#include <vector>

#include <xcb/xfixes.h>

namespace Platform::linux_backend {

namespace {

constexpr int answerWaitMilliseconds = 200;

xcb_atom_t internAtom(xcb_connection_t* c, const char* name)
{
    auto cookie = xcb_intern_atom(c, 0, quint16(qstrlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, cookie, nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

// Asks the owner of the drag's selection for its TARGETS on a connection of our own and
// waits for the answer (a refusal counts: the source is alive) at most `bound`.
bool sourceAnswers(std::chrono::milliseconds bound)
{
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (!c || xcb_connection_has_error(c)) {
        if (c)
            xcb_disconnect(c);
        return true; // nothing to ask through: the drop reads as it always did
    }
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_window_t window = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, -1, -1, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    const xcb_atom_t selection = internAtom(c, "XdndSelection");
    xcb_convert_selection(c, window, selection, internAtom(c, "TARGETS"),
                          internAtom(c, "TOLVANE_DRAG_PROBE"), XCB_CURRENT_TIME);
    xcb_flush(c);
    bool answered = false;
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (!answered && !xcb_connection_has_error(c)) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
            answered = answered || (event->response_type & 0x7f) == XCB_SELECTION_NOTIFY;
            std::free(event);
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (answered || left.count() <= 0)
            break;
        pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
        ::poll(&fd, 1, int(std::min<qint64>(left.count(), 20)));
    }
    xcb_disconnect(c);
    return answered;
}

// Each ask ends within its own bound, a few seconds, and a drag waits for its answer: apart
// from the file promises' pool, whose transfers may hold a thread for half a minute.
Platform::WorkerPool& askPool()
{
    static auto* pool = new Platform::WorkerPool({2, 4, std::chrono::milliseconds(3000)});
    return *pool;
}

} // namespace

// Notes the time a drop's source stamps its XdndDrop with, as the toolkit receives it: the
// source hands the content over for the drop of that time, and a toolkit source no longer
// answers a request for "now" once its drop was sent.
class DropTimeWatch final : public QAbstractNativeEventFilter {
public:
    DropTimeWatch(xcb_atom_t enter, xcb_atom_t drop) : drop_(drop), enter_(enter) {}
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
            return false;
        const auto* client = reinterpret_cast<const xcb_client_message_event_t*>(event);
        if (client->format != 32)
            return false;
        if (client->type == drop_) {
            time = client->data.data32[2];
        } else if (client->type == enter_) {
            // Up to three types ride in the message itself; more lie in "XdndTypeList".
            types.clear();
            for (int i = 2; i < 5; ++i) {
                if (client->data.data32[i] != XCB_ATOM_NONE)
                    types << client->data.data32[i];
            }
        }
        return false;
    }
    quint32 time = 0;
    QList<quint32> types;

private:
    xcb_atom_t drop_;
    xcb_atom_t enter_;
};

XFixesDragPasteboard::XFixesDragPasteboard() = default;

void XFixesDragPasteboard::askSource(std::chrono::milliseconds bound, QObject* context,
                                     std::function<void(bool)> done)
{
    QPointer<QObject> guard(context);
    askPool().start([bound, guard, done = std::move(done)] {
        const bool answered = sourceAnswers(bound);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [guard, answered, done] {
                if (guard)
                    done(answered);
            },
            Qt::QueuedConnection);
    });
}

void XFixesDragPasteboard::readDrop(const DropLimits& limits, QObject* context,
                                    std::function<void(DropContents)> done)
{
    if (!dropReader_) {
        dropReader_ =
            std::make_unique<X11SelectionReader>(QByteArray(), QByteArrayLiteral("XdndSelection"));
        if (!dropReader_->isOpen()) {
            dropReader_.reset();
            done(DropContents{});
            return;
        }
    }
    X11SelectionReader::Limits read;
    read.maximumBytes = limits.maximumBytes;
    read.maximumTextBytes = limits.maximumTextBytes;
    read.answerMilliseconds = int(limits.answerBound.count());
    read.totalMilliseconds = int(limits.totalBound.count());
    start();
    read.time = dropTime_ ? dropTime_->time : 0;
    read.dragTypes = true;
    if (dropTime_)
        read.enterTypes = dropTime_->types;
    dropReader_->read(read, context, [done = std::move(done)](SelectionContents contents) {
        using Outcome = SelectionContents::Outcome;
        DropContents drop;
        if (contents.outcome != Outcome::read) {
            drop.outcome = DropContents::Outcome::noAnswer;
            done(std::move(drop));
            return;
        }
        for (const auto& [target, bytes] : contents.data) {
            if (target == "UTF8_STRING" || target.startsWith("text/plain"))
                drop.data.append({QStringLiteral("text/plain"), bytes});
            else if (target == "STRING")
                drop.data.append(
                    {QStringLiteral("text/plain"), QString::fromLatin1(bytes).toUtf8()});
            else
                drop.data.append({QString::fromUtf8(target), bytes});
        }
        drop.refusedSome = contents.refusedBytes.has_value();
        drop.outcome = drop.data.isEmpty() && contents.refusedBytes
                           ? DropContents::Outcome::tooLarge
                           : DropContents::Outcome::read;
        done(std::move(drop));
    });
}

void XFixesDragPasteboard::ownDragStarting(const QMimeData* data)
{
    start();
    x11::setOwnDragData(data);
}

void XFixesDragPasteboard::connectNotify(const QMetaMethod&)
{
    start();
}

void XFixesDragPasteboard::start() const
{
    if (started_ || !QCoreApplication::instance())
        return;
    started_ = true;
    // Our own drags are answered on the toolkit's connection, whose clock the guard keeps.
    x11::guardSelectionTimes();
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (!c || xcb_connection_has_error(c)) {
        if (c)
            xcb_disconnect(c);
        return;
    }
    connection_.reset(c);
    const xcb_query_extension_reply_t* fixes = xcb_get_extension_data(c, &xcb_xfixes_id);
    if (!fixes || !fixes->present) {
        connection_.reset();
        return;
    }
    fixesFirstEvent_ = fixes->first_event;
    xcb_xfixes_query_version_reply_t* version =
        xcb_xfixes_query_version_reply(c, xcb_xfixes_query_version(c, 1, 0), nullptr);
    std::free(version);

    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    window_ = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window_, screen->root, -1, -1, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    selection_ = internAtom(c, "XdndSelection");
    property_ = internAtom(c, "TOLVANE_DRAG_TEXT");
    dropTime_ =
        std::make_unique<DropTimeWatch>(internAtom(c, "XdndEnter"), internAtom(c, "XdndDrop"));
    QCoreApplication::instance()->installNativeEventFilter(dropTime_.get());
    xcb_xfixes_select_selection_input(c, window_, selection_,
                                      XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER);
    // A round trip, so the server watches the selection before start returns: a drag another
    // client starts right after is then always told, whichever connection the server reads
    // first.
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));

    auto* self = const_cast<XFixesDragPasteboard*>(this);
    notifier_ = new QSocketNotifier(xcb_get_file_descriptor(c), QSocketNotifier::Read, self);
    connect(notifier_, &QSocketNotifier::activated, self, [this] {
        // A closed socket stays readable: the server is gone, and the app is told once.
        if (xcb_connection_has_error(connection_.get())) {
            notifier_->setEnabled(false);
            x11::noteConnectionLost();
            return;
        }
        drain();
    });
    // Events that came in with the replies above already sit in the connection's queue, where
    // the socket notifier never sees them.
    drain();
}

XFixesDragPasteboard::~XFixesDragPasteboard() = default;

bool XFixesDragPasteboard::drain(xcb_atom_t* convertedProperty) const
{
    xcb_connection_t* c = connection_.get();
    bool answered = false;
    while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
        const quint8 type = event->response_type & 0x7f;
        if (type == quint8(fixesFirstEvent_ + XCB_XFIXES_SELECTION_NOTIFY)) {
            ++count_;
            pendingChange_ = true;
        } else if (type == XCB_SELECTION_NOTIFY) {
            const auto* notify = reinterpret_cast<xcb_selection_notify_event_t*>(event);
            answered = true;
            if (convertedProperty)
                *convertedProperty = notify->property;
        }
        std::free(event);
    }
    if (pendingChange_) {
        pendingChange_ = false;
        // Told after the read that noticed it is over, never from inside one.
        QTimer::singleShot(
            0, const_cast<XFixesDragPasteboard*>(this),
            [self = const_cast<XFixesDragPasteboard*>(this)] { emit self->changed(); });
    }
    return answered;
}

std::optional<DragPasteboard::Text> XFixesDragPasteboard::plainString(qsizetype maxBytes) const
{
    start();
    xcb_connection_t* c = connection_.get();
    if (!c || maxBytes < 0)
        return std::nullopt;
    const auto got = convert(internAtom(c, "UTF8_STRING"));
    if (!got)
        return std::nullopt;

    const quint32 words = quint32((maxBytes + 4) / 4);
    auto cookie = xcb_get_property(c, 1, window_, property_, XCB_GET_PROPERTY_TYPE_ANY, 0, words);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(c, cookie, nullptr);
    // A new drag told while this reply was awaited waits in the queue, unseen by the notifier.
    drain();
    if (!reply || reply->format != 8) {
        std::free(reply);
        return std::nullopt;
    }
    QByteArray bytes(static_cast<const char*>(xcb_get_property_value(reply)),
                     xcb_get_property_value_length(reply));
    const bool truncated = reply->bytes_after > 0 || bytes.size() > maxBytes;
    std::free(reply);
    return Text{QString::fromUtf8(bytes.left(maxBytes)), truncated};
}

std::optional<xcb_atom_t> XFixesDragPasteboard::convert(xcb_atom_t target) const
{
    xcb_connection_t* c = connection_.get();
    // A late answer to an earlier request must not pass for the answer to this one.
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    drain();
    xcb_delete_property(c, window_, property_);
    xcb_convert_selection(c, window_, selection_, target, property_, XCB_CURRENT_TIME);
    xcb_flush(c);

    // The source answers with a SelectionNotify; a source that never answers costs at most
    // the wait.
    xcb_atom_t got = XCB_ATOM_NONE;
    bool answered = drain(&got);
    for (int waited = 0; !answered && waited < answerWaitMilliseconds; waited += 20) {
        pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
        ::poll(&fd, 1, 20);
        answered = drain(&got);
    }
    if (!answered || got == XCB_ATOM_NONE)
        return std::nullopt;
    return got;
}

QStringList XFixesDragPasteboard::atomNames(const xcb_atom_t* atoms, int count) const
{
    xcb_connection_t* c = connection_.get();
    std::vector<xcb_get_atom_name_cookie_t> cookies;
    for (int i = 0; i < count; ++i)
        cookies.push_back(xcb_get_atom_name(c, atoms[i]));
    QStringList names;
    for (auto cookie : cookies) {
        xcb_get_atom_name_reply_t* reply = xcb_get_atom_name_reply(c, cookie, nullptr);
        if (reply)
            names.append(QString::fromLatin1(xcb_get_atom_name_name(reply),
                                             xcb_get_atom_name_name_length(reply)));
        std::free(reply);
    }
    drain();
    return names;
}

std::optional<QStringList> XFixesDragPasteboard::types() const
{
    start();
    xcb_connection_t* c = connection_.get();
    if (!c)
        return std::nullopt;
    auto ownerCookie = xcb_get_selection_owner(c, selection_);
    xcb_get_selection_owner_reply_t* ownerReply =
        xcb_get_selection_owner_reply(c, ownerCookie, nullptr);
    const xcb_window_t owner = ownerReply ? ownerReply->owner : xcb_window_t(XCB_WINDOW_NONE);
    std::free(ownerReply);
    if (owner == XCB_WINDOW_NONE)
        return std::nullopt;

    // A source with more than three types lists them on its window; the others answer TARGETS.
    auto readAtoms = [&](xcb_window_t window, xcb_atom_t property,
                         bool remove) -> std::optional<QStringList> {
        auto cookie = xcb_get_property(c, remove ? 1 : 0, window, property, XCB_ATOM_ATOM, 0,
                                       quint32(maxTypes));
        xcb_get_property_reply_t* reply = xcb_get_property_reply(c, cookie, nullptr);
        if (!reply || reply->format != 32 || reply->type != XCB_ATOM_ATOM ||
            xcb_get_property_value_length(reply) <= 0) {
            std::free(reply);
            return std::nullopt;
        }
        const int count = std::min(maxTypes, xcb_get_property_value_length(reply) / 4);
        QStringList names =
            atomNames(static_cast<const xcb_atom_t*>(xcb_get_property_value(reply)), count);
        std::free(reply);
        return names;
    };
    if (auto listed = readAtoms(owner, internAtom(c, "XdndTypeList"), false))
        return listed;
    const auto got = convert(internAtom(c, "TARGETS"));
    if (!got)
        return std::nullopt;
    return readAtoms(window_, *got, true);
}

} // namespace Platform::linux_backend
