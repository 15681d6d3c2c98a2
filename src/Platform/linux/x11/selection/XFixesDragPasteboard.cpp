#include "Platform/linux/x11/selection/XFixesDragPasteboard.h"

#include "Platform/WorkerPool.h"
#include "Platform/linux/x11/X11Atoms.h"
#include "Platform/linux/x11/X11Connection.h"
#include "Platform/linux/x11/X11ConnectionLoss.h"
#include "Platform/linux/x11/selection/X11SelectionReader.h"
#include "Platform/linux/x11/selection/X11SelectionTime.h"
#include "Platform/linux/x11/selection/XdndWatch.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include <xcb/xfixes.h>

namespace Platform::linux_backend {

namespace {

constexpr int answerWaitMilliseconds = 200;

using x11::atom;

// Asks the owner of the drag's selection for its TARGETS on a connection of our own and
// waits for the answer (a refusal counts: the source is alive) at most `bound`.
bool sourceAnswers(std::chrono::milliseconds bound, const QByteArray& display)
{
    const x11::PrivateConnection connection = x11::openConnection(display);
    if (!connection)
        return true; // nothing to ask through: the drop reads as it always did
    xcb_connection_t* c = connection.get();
    const xcb_window_t window = x11::createInputWindow(c);
    xcb_convert_selection(c, window, atom(c, "XdndSelection"), atom(c, "TARGETS"),
                          atom(c, "TOLVANE_DRAG_PROBE"), XCB_CURRENT_TIME);
    xcb_flush(c);
    return x11::waitForEvent(c, std::chrono::steady_clock::now() + bound,
                             [](const xcb_generic_event_t& event) {
                                 return x11::eventKind(event) == XCB_SELECTION_NOTIFY;
                             }) == x11::Waited::matched;
}

// Each ask ends within its own bound, a few seconds, and a drag waits for its answer: apart
// from the file promises' pool, whose transfers may hold a thread for half a minute.
Platform::WorkerPool& askPool()
{
    static auto* pool = new Platform::WorkerPool({2, 4, std::chrono::milliseconds(3000)});
    return *pool;
}

} // namespace

XFixesDragPasteboard::XFixesDragPasteboard() = default;

void XFixesDragPasteboard::askSource(std::chrono::milliseconds bound, QObject* context,
                                     std::function<void(bool)> done)
{
    QPointer<QObject> guard(context);
    askPool().start([bound, guard, display = x11::displayName(), done = std::move(done)] {
        const bool answered = sourceAnswers(bound, display);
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
        dropReader_ = std::make_unique<X11SelectionReader>(x11::displayName(),
                                                           QByteArrayLiteral("XdndSelection"));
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
    read.time = drag_ ? drag_->dropTime : 0;
    read.dragTypes = true;
    if (drag_)
        read.enterTypes = drag_->enterTypes;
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
    // The display the app runs on, whose drags it is told of (a "-display" argument may name
    // another than $DISPLAY).
    connection_ = x11::openConnection(x11::displayName());
    if (!connection_)
        return;
    xcb_connection_t* c = connection_.get();
    const xcb_query_extension_reply_t* fixes = xcb_get_extension_data(c, &xcb_xfixes_id);
    if (!fixes || !fixes->present) {
        connection_.reset();
        return;
    }
    fixesFirstEvent_ = fixes->first_event;
    xcb_xfixes_query_version_reply_t* version =
        xcb_xfixes_query_version_reply(c, xcb_xfixes_query_version(c, 1, 0), nullptr);
    std::free(version);

    window_ = x11::createInputWindow(c);
    selection_ = atom(c, "XdndSelection");
    property_ = atom(c, "TOLVANE_DRAG_TEXT");
    drag_ = x11::watchXdnd();
    xcb_xfixes_select_selection_input(c, window_, selection_,
                                      XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER);
    // A round trip, so the server watches the selection before start returns: a drag another
    // client starts right after is then always told, whichever connection the server reads
    // first.
    x11::roundTrip(c);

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

bool XFixesDragPasteboard::handle(const xcb_generic_event_t& event,
                                  xcb_atom_t* convertedProperty) const
{
    const quint8 type = x11::eventKind(event);
    if (type == quint8(fixesFirstEvent_ + XCB_XFIXES_SELECTION_NOTIFY)) {
        ++count_;
        pendingChange_ = true;
    } else if (type == XCB_SELECTION_NOTIFY) {
        if (convertedProperty)
            *convertedProperty =
                reinterpret_cast<const xcb_selection_notify_event_t&>(event).property;
        return true;
    }
    return false;
}

bool XFixesDragPasteboard::drain(xcb_atom_t* convertedProperty) const
{
    xcb_connection_t* c = connection_.get();
    bool answered = false;
    while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
        answered = handle(*event, convertedProperty) || answered;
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
    const auto got = convert(atom(c, "UTF8_STRING"));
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
    // the wait. The drag notices that come meanwhile are counted as they come.
    xcb_atom_t got = XCB_ATOM_NONE;
    const bool answered =
        x11::waitForEvent(
            c, std::chrono::steady_clock::now() + std::chrono::milliseconds(answerWaitMilliseconds),
            [this, &got](const xcb_generic_event_t& event) { return handle(event, &got); }) ==
        x11::Waited::matched;
    // Tells of the notices counted, and takes what came with the answer.
    drain();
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
    if (auto listed = readAtoms(owner, atom(c, "XdndTypeList"), false))
        return listed;
    const auto got = convert(atom(c, "TARGETS"));
    if (!got)
        return std::nullopt;
    return readAtoms(window_, *got, true);
}

} // namespace Platform::linux_backend
