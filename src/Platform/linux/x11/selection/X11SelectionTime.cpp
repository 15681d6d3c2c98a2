#include "Platform/linux/x11/selection/X11SelectionTime.h"

#include "Platform/Log.h"
#include "Platform/Platform.h"
#include "Platform/linux/x11/X11Connection.h"
#include "Platform/linux/x11/X11PrivateConnection.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>

#include <chrono>
#include <mutex>
#include <utility>

namespace Platform::linux_backend::x11 {

namespace {

// A connection and a window of our own whose property changes the server stamps with its time.
struct Clock {
    PrivateConnection c;
    xcb_window_t window = XCB_NONE;
    bool tried = false;

    bool open()
    {
        if (tried)
            return c != nullptr;
        tried = true;
        c = openConnection(displayName());
        if (!c)
            return false;
        window = createInputWindow(c.get(), XCB_EVENT_MASK_PROPERTY_CHANGE);
        return true;
    }

    std::optional<xcb_timestamp_t> now()
    {
        if (!open() || xcb_connection_has_error(c.get()))
            return std::nullopt;
        // Appending nothing still makes a notice, with the server's time in it.
        xcb_change_property(c.get(), XCB_PROP_MODE_APPEND, window,
                            atom(c.get(), "TOLVANE_SERVER_TIME"), XCB_ATOM_STRING, 8, 0, nullptr);
        xcb_flush(c.get());
        std::optional<xcb_timestamp_t> time;
        waitForEvent(c.get(), std::chrono::steady_clock::now() + std::chrono::milliseconds(200),
                     [&](const xcb_generic_event_t& event) {
                         if (eventKind(event) != XCB_PROPERTY_NOTIFY)
                             return false;
                         const auto& notify =
                             reinterpret_cast<const xcb_property_notify_event_t&>(event);
                         if (notify.window == window)
                             time = notify.time;
                         return time.has_value();
                     });
        return time;
    }
};

std::mutex clockMutex;

Clock& clock()
{
    // Never destroyed: a selection request may still come while the process ends.
    static auto* instance = new Clock;
    return *instance;
}

QPointer<QMimeData>& ownDrag()
{
    static QPointer<QMimeData> data;
    return data;
}

bool isTextTarget(const QByteArray& target)
{
    return target == "UTF8_STRING" || target == "STRING" || target == "TEXT" ||
           target.startsWith("text/plain");
}

// Answers a request for our drag's selection from the drag's data, in one property (a value
// too large for one request is refused; drags of ours carry file lists and short texts).
// False when no drag of ours is known, so the toolkit answers as it would.
bool answerFromOwnDrag(const xcb_selection_request_event_t& request)
{
    xcb_connection_t* c = connection();
    const QMimeData* mime = ownDrag().data();
    if (!c || !mime || request.selection != atom("XdndSelection"))
        return false;
    const QByteArray target = atomText(c, request.target);
    const xcb_atom_t property = request.property != XCB_NONE ? request.property : request.target;
    const qint64 maximum = qint64(xcb_get_maximum_request_length(c)) * 4 - 1024;
    bool answered = false;
    if (target == "TARGETS") {
        QList<xcb_atom_t> atoms{atom("TARGETS")};
        for (const QString& format : mime->formats())
            atoms << atomNamed(c, format.toUtf8());
        if (mime->hasText())
            atoms << atom("UTF8_STRING") << atom("text/plain;charset=utf-8");
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, request.requestor, property, XCB_ATOM_ATOM,
                            32, quint32(atoms.size()), atoms.constData());
        answered = true;
    } else {
        std::optional<QByteArray> bytes;
        if (isTextTarget(target) && mime->hasText())
            bytes = target == "STRING" ? mime->text().toLatin1() : mime->text().toUtf8();
        else if (mime->formats().contains(QString::fromUtf8(target)))
            bytes = mime->data(QString::fromUtf8(target));
        if (bytes && bytes->size() <= maximum) {
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, request.requestor, property,
                                request.target, 8, quint32(bytes->size()), bytes->constData());
            answered = true;
        }
    }
    x11::notifySelection(c, request, answered ? property : xcb_atom_t(XCB_NONE));
    return true;
}

class SelectionTimeGuard final : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        auto* event = static_cast<xcb_generic_event_t*>(message);
        switch (event->response_type & 0x7f) {
        case XCB_KEY_PRESS:
        case XCB_KEY_RELEASE:
        case XCB_BUTTON_PRESS:
        case XCB_BUTTON_RELEASE:
        case XCB_MOTION_NOTIFY:
        case XCB_ENTER_NOTIFY:
        case XCB_LEAVE_NOTIFY:
            // The server stamps these itself; they share the place of their time.
            note(reinterpret_cast<const xcb_key_press_event_t*>(event)->time);
            break;
        case XCB_PROPERTY_NOTIFY:
            note(reinterpret_cast<const xcb_property_notify_event_t*>(event)->time);
            break;
        case XCB_SELECTION_REQUEST:
            return check(*reinterpret_cast<xcb_selection_request_event_t*>(event));
        default:
            break;
        }
        return false;
    }

private:
    void note(xcb_timestamp_t time)
    {
        if (time != XCB_CURRENT_TIME && (known_ == XCB_CURRENT_TIME || isLater(time, known_)))
            known_ = time;
    }

    // True when the guard answered the request itself.
    bool check(xcb_selection_request_event_t& request)
    {
        std::optional<xcb_timestamp_t> now;
        const RequestTime result = checkRequestTime(request.time, known_, [&now] {
            now = serverTime();
            return now;
        });
        if (now)
            note(*now);
        if (!result.rewritten)
            return false;
        const xcb_timestamp_t ahead = request.time - now.value_or(request.time);
        const bool answered = answerFromOwnDrag(request);
        if (!answered)
            request.time = result.time;
        if (std::exchange(told_, true))
            return answered;
        Platform::log().info(
            QStringLiteral("clipboard"),
            QStringLiteral("Another program asked for a selection stamped %1 ms ahead of the "
                           "X server's clock; the app answers it without taking that time, so "
                           "its own copies and drags keep working")
                .arg(ahead));
        return answered;
    }

    xcb_timestamp_t known_ = XCB_CURRENT_TIME;
    bool told_ = false;
};

} // namespace

void setOwnDragData(const QMimeData* data)
{
    ownDrag() = const_cast<QMimeData*>(data);
}

std::optional<xcb_timestamp_t> serverTime()
{
    std::lock_guard lock(clockMutex);
    return clock().now();
}

void guardSelectionTimes()
{
    static bool installed = false;
    if (installed || !qobject_cast<QGuiApplication*>(QCoreApplication::instance()) || !connection())
        return;
    installed = true;
    // Lives as long as the application; the toolkit keeps a plain pointer to it.
    QCoreApplication::instance()->installNativeEventFilter(new SelectionTimeGuard);
}

} // namespace Platform::linux_backend::x11
