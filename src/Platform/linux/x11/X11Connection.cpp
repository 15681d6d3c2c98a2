#include "Platform/linux/x11/X11Connection.h"
#include "Platform/linux/x11/X11ConnectionLoss.h"

#include <QGuiApplication>
#include <QWindow>

#include <cstdlib>
#include <cstring>

// Xlib defines macros (None, Bool, Status) that clash with Qt, so it comes last.
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

namespace Platform::linux_backend::x11 {

namespace {
template <typename T> struct Reply {
    T* value;
    ~Reply() { std::free(value); }
    T* operator->() const { return value; }
    explicit operator bool() const { return value != nullptr; }
};
} // namespace

xcb_connection_t* connection()
{
    auto* app = qGuiApp;
    if (!app)
        return nullptr;
    auto* x11 = app->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

QByteArray displayName()
{
    if (auto* x11 =
            qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr) {
        if (Display* own = x11->display())
            return QByteArray(DisplayString(own));
    }
    return qgetenv("DISPLAY");
}

xcb_window_t root()
{
    auto* c = connection();
    if (!c)
        return XCB_NONE;
    return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

xcb_atom_t atom(AtomName name)
{
    return atom(connection(), name);
}

std::optional<QList<quint32>> cardinals(xcb_window_t window, xcb_atom_t property, xcb_atom_t type)
{
    auto* c = connection();
    if (!c || window == XCB_NONE || property == XCB_NONE)
        return std::nullopt;
    Reply<xcb_get_property_reply_t> reply{xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, property, type, 0, 4096), nullptr)};
    if (!reply || reply->type != type || reply->format != 32)
        return std::nullopt;
    const int count = xcb_get_property_value_length(reply.value) / 4;
    QList<quint32> values(count);
    // An empty list (a window manager's stacking before its first client) has no storage to
    // copy into.
    if (count > 0)
        std::memcpy(values.data(), xcb_get_property_value(reply.value), size_t(count) * 4);
    return values;
}

std::optional<quint32> cardinal(xcb_window_t window, xcb_atom_t property, xcb_atom_t type)
{
    const auto values = cardinals(window, property, type);
    if (!values || values->isEmpty())
        return std::nullopt;
    return values->first();
}

void setCardinal(xcb_window_t window, xcb_atom_t property, quint32 value)
{
    auto* c = connection();
    if (!c || window == XCB_NONE || property == XCB_NONE)
        return;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, property, XCB_ATOM_CARDINAL, 32, 1,
                        &value);
}

std::optional<QList<xcb_window_t>> clientStacking()
{
    return cardinals(root(), atom("_NET_CLIENT_LIST_STACKING"), XCB_ATOM_WINDOW);
}

std::optional<xcb_window_t> activeWindow()
{
    const auto window = cardinal(root(), atom("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW);
    if (!window || *window == XCB_NONE)
        return std::nullopt;
    return *window;
}

std::optional<quint32> currentDesktop()
{
    return cardinal(root(), atom("_NET_CURRENT_DESKTOP"), XCB_ATOM_CARDINAL);
}

QList<xcb_atom_t> windowStates(xcb_window_t window)
{
    return cardinals(window, atom("_NET_WM_STATE"), XCB_ATOM_ATOM).value_or(QList<quint32>{});
}

void selectRawEvents(void* display, std::initializer_list<int> events)
{
    auto* d = static_cast<Display*>(display);
    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    for (const int event : events)
        XISetMask(bits, event);
    XIEventMask mask{XIAllMasterDevices, static_cast<int>(sizeof bits), bits};
    XISelectEvents(d, DefaultRootWindow(d), &mask, 1);
    // Done when this returns: a press made right after is heard.
    XSync(d, False);
}

void* openRawEventDisplay(const QByteArray& name, std::initializer_list<int> events, int* opcode)
{
    auto* d = static_cast<Display*>(openDisplay(name));
    if (!d)
        return nullptr;
    int event = 0;
    int error = 0;
    int major = 2;
    int minor = 2; // raw events of the master devices
    if (!XQueryExtension(d, "XInputExtension", opcode, &event, &error) ||
        XIQueryVersion(d, &major, &minor) != Success || major < 2 || (major == 2 && minor < 2)) {
        XCloseDisplay(d);
        return nullptr;
    }
    selectRawEvents(d, events);
    return d;
}

void addPropertyChanges(xcb_window_t window)
{
    auto* c = connection();
    if (!c || window == XCB_NONE)
        return;
    const Reply<xcb_get_window_attributes_reply_t> attributes{
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr)};
    if (!attributes)
        return;
    const quint32 mask = attributes->your_event_mask | XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(c, window, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);
}

bool isOwnWindow(xcb_window_t window)
{
    for (QWindow* own : QGuiApplication::topLevelWindows()) {
        if (own->handle() && own->winId() == window)
            return true;
    }
    return false;
}

void sendToWindowManager(xcb_window_t window, xcb_atom_t type, const quint32 (&data)[5])
{
    auto* c = connection();
    if (!c)
        return;
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = type;
    for (int i = 0; i < 5; ++i)
        event.data.data32[i] = data[i];
    xcb_send_event(c, 0, root(),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(c);
}

void notifySelection(xcb_connection_t* c, const xcb_selection_request_event_t& request,
                     xcb_atom_t property)
{
    xcb_selection_notify_event_t notify{};
    notify.response_type = XCB_SELECTION_NOTIFY;
    notify.time = request.time;
    notify.requestor = request.requestor;
    notify.selection = request.selection;
    notify.target = request.target;
    notify.property = property;
    xcb_send_event(c, false, request.requestor, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&notify));
    xcb_flush(c);
}

} // namespace Platform::linux_backend::x11
