#include "Platform/linux/x11/selection/X11FilePromises.h"

#include "FileKit/AtomicFile.h"
#include "Platform/WorkerPool.h"
#include "Platform/linux/x11/X11Atoms.h"
#include "Platform/linux/x11/X11Connection.h"
#include "Platform/linux/x11/X11PrivateConnection.h"
#include "Platform/linux/x11/selection/X11Incremental.h"
#include "Platform/linux/x11/selection/XdndWatch.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>
#include <QSysInfo>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <thread>

#include <sys/eventfd.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace Platform::linux_backend {

namespace {

using x11::atom;
using x11::PrivateConnection;

struct Atoms {
    xcb_atom_t directSave, textPlain, selection, property, octetStream, incr, targets;
    explicit Atoms(xcb_connection_t* c)
        : directSave(atom(c, "XdndDirectSave0")), textPlain(atom(c, "text/plain")),
          selection(atom(c, "XdndSelection")), property(atom(c, "TOLVANE_DIRECT_SAVE")),
          octetStream(atom(c, "application/octet-stream")), incr(atom(c, "INCR")),
          targets(atom(c, "TARGETS"))
    {}
};

// A whole property's value, at most `cap` bytes of it (then `over` is set).
struct Property {
    xcb_atom_t type = XCB_ATOM_NONE;
    QByteArray bytes;
    bool over = false;
};

Property readProperty(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property, bool remove,
                      qint64 cap)
{
    Property result;
    const quint32 words = quint32(std::min<qint64>(cap / 4 + 1, 0x7fffffff / 4));
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        c, xcb_get_property(c, remove, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, words),
        nullptr);
    if (!reply)
        return result;
    result.type = reply->type;
    const int length = xcb_get_property_value_length(reply);
    result.bytes = QByteArray(static_cast<const char*>(xcb_get_property_value(reply)), length);
    result.over = reply->bytes_after > 0 || result.bytes.size() > cap;
    std::free(reply);
    return result;
}

// Converts the drag's selection to `target` into our property and reads the answer, following
// an incremental transfer to its end; none when the source did not answer in time or refused.
std::optional<Property> convert(xcb_connection_t* c, const Atoms& atoms, xcb_window_t window,
                                xcb_atom_t target, quint32 time, qint64 cap, x11::Deadline deadline)
{
    xcb_convert_selection(c, window, atoms.selection, target, atoms.property, time);
    xcb_flush(c);
    bool refused = false;
    const x11::Waited answered =
        x11::waitForEvent(c, deadline, [&refused](const xcb_generic_event_t& event) {
            if (x11::eventKind(event) != XCB_SELECTION_NOTIFY)
                return false;
            refused =
                reinterpret_cast<const xcb_selection_notify_event_t&>(event).property == XCB_NONE;
            return true;
        });
    if (answered != x11::Waited::matched || refused)
        return std::nullopt;
    Property first = readProperty(c, window, atoms.property, true, cap);
    if (first.type != atoms.incr)
        return first;
    // Incremental, its announcement deleted as it was read: above the cap the chunks still run
    // to their end unkept, so the source is let go.
    x11::IncrementalLimits limits;
    limits.maximumBytes = cap;
    limits.end = deadline;
    const x11::IncrementalRead read =
        x11::readIncremental(c, window, atoms.property, x11::announcedSize(first.bytes), limits);
    switch (read.outcome) {
    case x11::IncrementalRead::Outcome::complete:
        return Property{XCB_ATOM_NONE, read.bytes, false};
    case x11::IncrementalRead::Outcome::refused:
        return Property{XCB_ATOM_NONE, {}, true};
    default:
        return std::nullopt;
    }
}

// A transfer is the source writing a whole file, which may rightly take many seconds, so it
// counts against the bound for long. The drag pasteboard's asks of a source are bounded to a
// few seconds and must never queue behind a transfer: they keep a pool of their own.
Platform::WorkerPool& askPool()
{
    static auto* pool = new Platform::WorkerPool({2, 4, std::chrono::milliseconds(30000)});
    return *pool;
}

} // namespace

X11FilePromises::X11FilePromises() = default;
X11FilePromises::~X11FilePromises() = default;

void X11FilePromises::watchDrops()
{
    if (!drag_)
        drag_ = x11::watchXdnd();
}

void X11FilePromises::receive(const QString& folder, const Limits& limits, QObject* context,
                              std::function<void(Received)> done)
{
    watchDrops();
    quint32 source = drag_ ? drag_->source : 0;
    quint32 time = drag_ ? drag_->dropTime : 0;
    if (testingSource_ && *testingSource_) {
        source = *testingSource_;
        time = 0;
    }
    if (!source) {
        QMetaObject::invokeMethod(
            context, [done] { done(Received{}); }, Qt::QueuedConnection);
        return;
    }
    QPointer<QObject> guard(context);
    // The source's window is one of the display the app runs on, which a "-display" argument
    // may have made another than $DISPLAY; asked for here, on the main thread.
    askPool().start([source, time, folder, limits, guard, display = x11::displayName(),
                     done = std::move(done)] {
        Received received = ask(source, time, folder, limits, display);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [guard, received, done] {
                if (guard)
                    done(received);
            },
            Qt::QueuedConnection);
    });
}

FilePromises::Received X11FilePromises::ask(quint32 sourceWindow, quint32 time,
                                            const QString& folder, const Limits& limits,
                                            const QByteArray& display)
{
    Received received;
    PrivateConnection connection = x11::openConnection(display);
    if (!connection)
        return received;
    xcb_connection_t* c = connection.get();
    const Atoms atoms(c);
    const xcb_window_t window = x11::createInputWindow(c, XCB_EVENT_MASK_PROPERTY_CHANGE);

    // The name the source offers is outside text: only its last part, made safe, is used.
    const Property offered = readProperty(c, sourceWindow, atoms.directSave, false, 4096);
    received.path = folder + u'/' + safeFileName(offered.bytes);
    QUrl uri = QUrl::fromLocalFile(received.path);
    uri.setHost(QSysInfo::machineHostName());
    const QByteArray encoded = uri.toEncoded();
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, sourceWindow, atoms.directSave, atoms.textPlain,
                        8, quint32(encoded.size()), encoded.constData());

    const x11::Deadline deadline = std::chrono::steady_clock::now() + limits.answerBound;
    const std::optional<Property> answer =
        convert(c, atoms, window, atoms.directSave, time, 16, deadline);
    if (!answer || answer->bytes.isEmpty()) {
        received.outcome = answer ? Received::Outcome::failed : Received::Outcome::noAnswer;
        return received;
    }
    switch (answer->bytes.at(0)) {
    case 'S':
        received.outcome = Received::Outcome::saved;
        return received;
    case 'E': {
        // The source cannot write there: it sends the bytes, and the file is ours to write.
        const std::optional<Property> bytes =
            convert(c, atoms, window, atoms.octetStream, time, limits.maximumBytes, deadline);
        if (!bytes) {
            received.outcome = Received::Outcome::noAnswer;
        } else if (bytes->over) {
            received.outcome = Received::Outcome::tooLarge;
        } else {
            // Written as the source would have saved it, with the mode any program gives a
            // new file: it may be handed on into the user's folders, mode and all. The drop's
            // folder is the user's alone.
            FileKit::WriteOptions options;
            options.onlyNew = true;
            received.outcome = FileKit::replace(received.path, bytes->bytes, options).isWritten()
                                   ? Received::Outcome::saved
                                   : Received::Outcome::failed;
        }
        return received;
    }
    default:
        received.outcome = Received::Outcome::failed;
        return received;
    }
}

namespace {

// A promising source on a connection and a thread of its own: it names its file on its window,
// owns the drag's selection and saves where the receiver's URI says when asked.
class X11SourceForTesting final : public FilePromises::SourceForTesting {
public:
    X11SourceForTesting(const QString& name, QByteArray bytes, std::shared_ptr<quint32> slot)
        : bytes_(std::move(bytes)), slot_(std::move(slot))
    {
        connection_ = x11::openConnection(x11::displayName());
        if (!connection_)
            return;
        xcb_connection_t* c = connection_.get();
        atoms_ = std::make_unique<Atoms>(c);
        window_ = x11::createInputWindow(c);
        const QByteArray offered = name.toUtf8();
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, window_, atoms_->directSave,
                            atoms_->textPlain, 8, quint32(offered.size()), offered.constData());
        xcb_set_selection_owner(c, window_, atoms_->selection, XCB_CURRENT_TIME);
        x11::roundTrip(c);
        *slot_ = window_;
        stop_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        worker_ = std::thread([this] { serve(); });
    }
    ~X11SourceForTesting() override
    {
        if (worker_.joinable()) {
            stopping_ = true;
            const uint64_t one = 1;
            [[maybe_unused]] const auto written = ::write(stop_, &one, sizeof one);
            worker_.join();
            ::close(stop_);
        }
        if (*slot_ == window_)
            *slot_ = 0;
    }
    int saves() const override { return saves_; }

private:
    // Answers each request as it comes, until the source is told to stop.
    void serve()
    {
        x11::waitForEvent(
            connection_.get(), x11::Deadline::max(),
            [this](const xcb_generic_event_t& event) {
                if (x11::eventKind(event) == XCB_SELECTION_REQUEST)
                    answer(reinterpret_cast<const xcb_selection_request_event_t&>(event));
                return false;
            },
            x11::WaitStop{[this] { return stopping_.load(); }, stop_});
    }
    void answer(const xcb_selection_request_event_t& request)
    {
        xcb_connection_t* c = connection_.get();
        xcb_atom_t property = request.property;
        if (request.target == atoms_->directSave) {
            // Where the receiver wants the file, as it wrote it back into our property.
            const Property uri = readProperty(c, window_, atoms_->directSave, false, 8192);
            // The host part names this machine; the path is all a local save needs.
            const QUrl url = QUrl::fromEncoded(uri.bytes);
            const QString path = url.scheme() == u"file" ? url.path() : QString();
            const bool written = !path.isEmpty() && FileKit::replace(path, bytes_).isWritten();
            ++saves_;
            const char result = written ? 'S' : 'F';
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, request.requestor, property,
                                XCB_ATOM_STRING, 8, 1, &result);
        } else if (request.target == atoms_->targets) {
            const xcb_atom_t offered[] = {atoms_->targets, atoms_->directSave};
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, request.requestor, property,
                                XCB_ATOM_ATOM, 32, 2, offered);
        } else {
            property = XCB_ATOM_NONE;
        }
        x11::notifySelection(c, request, property);
    }

    QByteArray bytes_;
    std::shared_ptr<quint32> slot_;
    PrivateConnection connection_;
    std::unique_ptr<Atoms> atoms_;
    xcb_window_t window_ = 0;
    std::atomic<int> saves_{0};
    int stop_ = -1;
    std::atomic<bool> stopping_{false};
    std::thread worker_;
};

} // namespace

namespace {

// Answers a receiver's request to save, on the toolkit's connection.
void answerSave(xcb_connection_t* c, const xcb_selection_request_event_t& request, char result)
{
    const xcb_atom_t property =
        request.property == XCB_ATOM_NONE ? request.target : request.property;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, request.requestor, property, XCB_ATOM_STRING, 8,
                        1, &result);
    x11::notifySelection(c, request, property);
}

// A drag of ours that promises one file. The toolkit runs the drag; this names the file on the
// window that owns the drag's selection (once the drag has begun: when the first receiver
// answers, at the latest) and takes the receivers' requests to save out of the toolkit's
// hands, answering each once the file is written where it asked.
class X11DragOffer final : public FilePromises::Offer, public QAbstractNativeEventFilter {
public:
    X11DragOffer(xcb_connection_t* c, const QString& name, FilePromises::Save save)
        : connection_(c), name_(name.toUtf8()), save_(std::move(save)), atoms_(c),
          status_(atom(c, "XdndStatus"))
    {
        QCoreApplication::instance()->installNativeEventFilter(this);
        QTimer::singleShot(0, &guard_, [this] { nameOnOwner(); });
    }
    ~X11DragOffer() override
    {
        if (QCoreApplication::instance())
            QCoreApplication::instance()->removeNativeEventFilter(this);
    }
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        const quint8 kind = event->response_type & 0x7f;
        if (kind == XCB_CLIENT_MESSAGE && !named_) {
            if (reinterpret_cast<const xcb_client_message_event_t*>(event)->type == status_)
                nameOnOwner();
            return false;
        }
        if (kind != XCB_SELECTION_REQUEST)
            return false;
        const auto* request = reinterpret_cast<const xcb_selection_request_event_t*>(event);
        if (request->selection != atoms_.selection || request->target != atoms_.directSave)
            return false;
        take(*request);
        return true;
    }

private:
    void nameOnOwner()
    {
        xcb_get_selection_owner_reply_t* reply = xcb_get_selection_owner_reply(
            connection_, xcb_get_selection_owner(connection_, atoms_.selection), nullptr);
        const xcb_window_t owner = reply ? reply->owner : xcb_window_t(XCB_WINDOW_NONE);
        std::free(reply);
        if (!owner)
            return;
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, owner, atoms_.directSave,
                            atoms_.textPlain, 8, quint32(name_.size()), name_.constData());
        xcb_flush(connection_);
        named_ = true;
    }
    void take(const xcb_selection_request_event_t& request)
    {
        // Where the receiver wants the file, as it wrote it into our property: outside text,
        // taken only as a file URI on this machine whose folder exists.
        Property uri = readProperty(connection_, request.owner, atoms_.directSave, false, 8192);
        while (uri.bytes.endsWith('\0'))
            uri.bytes.chop(1);
        const QUrl url = QUrl::fromEncoded(uri.bytes.trimmed(), QUrl::TolerantMode);
        const QString host = url.host();
        const bool here = host.isEmpty() || host == u"localhost" ||
                          host.compare(QSysInfo::machineHostName(), Qt::CaseInsensitive) == 0;
        const QString path = url.path();
        const QFileInfo where(path);
        xcb_connection_t* c = connection_;
        if (!url.isValid() || url.scheme() != u"file" || !here || !where.isAbsolute() ||
            where.fileName().isEmpty() || !QFileInfo(where.path()).isDir()) {
            answerSave(c, request, 'F');
            return;
        }
        save_(path, [c, request](bool written) { answerSave(c, request, written ? 'S' : 'F'); });
    }

    xcb_connection_t* connection_;
    QByteArray name_;
    FilePromises::Save save_;
    Atoms atoms_;
    xcb_atom_t status_;
    bool named_ = false;
    QObject guard_;
};

} // namespace

std::unique_ptr<FilePromises::Offer> X11FilePromises::offerDrag(const QString& name, Save save)
{
    if (!qGuiApp)
        return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return nullptr;
    return std::make_unique<X11DragOffer>(x11->connection(), name, std::move(save));
}

std::unique_ptr<FilePromises::SourceForTesting>
X11FilePromises::promiseForTesting(const QString& name, const QByteArray& bytes)
{
    if (!testingSource_)
        testingSource_ = std::make_shared<quint32>(0);
    return std::make_unique<X11SourceForTesting>(name, bytes, testingSource_);
}

} // namespace Platform::linux_backend
