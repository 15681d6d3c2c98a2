#include "Platform/linux/X11Spaces.h"

#include "Platform/linux/X11Connection.h"

#include <QApplication>
#include <QMetaMethod>
#include <QWidget>

#include <cstdlib>

namespace Platform::linux_backend {

namespace {
void selectPropertyChanges(xcb_window_t window)
{
    auto* c = x11::connection();
    if (!c || window == XCB_NONE)
        return;
    // Qt's connection may already listen on this window: add to its mask, never replace it.
    auto* attributes =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr);
    if (!attributes)
        return;
    const quint32 mask = attributes->your_event_mask | XCB_EVENT_MASK_PROPERTY_CHANGE;
    std::free(attributes);
    xcb_change_window_attributes(c, window, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);
}

bool isOwnWindow(xcb_window_t window)
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->internalWinId() == window)
            return true;
    }
    return false;
}
} // namespace

X11Spaces::~X11Spaces()
{
    if (watching_ && qApp)
        qApp->removeNativeEventFilter(this);
}

bool X11Spaces::isAvailable() const
{
    return x11::currentDesktop().has_value();
}

std::optional<quint64> X11Spaces::activeSpace() const
{
    const auto desktop = x11::currentDesktop();
    if (!desktop)
        return std::nullopt;
    return *desktop;
}

bool X11Spaces::isFullScreenSpace() const
{
    const auto active = x11::activeWindow();
    if (!active || isOwnWindow(*active))
        return false;
    return x11::windowStates(*active).contains(x11::atom("_NET_WM_STATE_FULLSCREEN"));
}

bool X11Spaces::isOnActiveSpace(const QWidget* window) const
{
    if (!window || !x11::connection())
        return true;
    const auto desktop = x11::currentDesktop();
    const auto on = x11::cardinal(xcb_window_t(window->internalWinId()),
                                  x11::atom("_NET_WM_DESKTOP"), XCB_ATOM_CARDINAL);
    return !desktop || !on || *on == 0xFFFFFFFFu || *on == *desktop;
}

void X11Spaces::moveToActiveSpace(QWidget*)
{
    // A panel being shown is mapped anew, and the window manager maps it on the active
    // desktop; one that stays visible stays where it is, as on a Space it was left on.
}

void X11Spaces::connectNotify(const QMetaMethod& signal)
{
    if (signal == QMetaMethod::fromSignal(&Spaces::activeSpaceChanged))
        watch();
}

void X11Spaces::watch()
{
    if (watching_ || !qApp || !x11::connection())
        return;
    watching_ = true;
    qApp->installNativeEventFilter(this);
    selectPropertyChanges(x11::root());
    watchActiveWindow();
    lastSpace_ = activeSpace();
    lastFullScreen_ = isFullScreenSpace();
}

void X11Spaces::watchActiveWindow()
{
    const auto active = x11::activeWindow();
    if (active && *active != watchedActive_ && !isOwnWindow(*active)) {
        watchedActive_ = *active;
        selectPropertyChanges(*active);
    }
}

bool X11Spaces::nativeEventFilter(const QByteArray& type, void* message, qintptr*)
{
    if (type != "xcb_generic_event_t")
        return false;
    auto* event = static_cast<xcb_generic_event_t*>(message);
    if ((event->response_type & ~0x80) != XCB_PROPERTY_NOTIFY)
        return false;
    auto* notify = reinterpret_cast<xcb_property_notify_event_t*>(event);
    if (notify->window == x11::root()) {
        if (notify->atom == x11::atom("_NET_ACTIVE_WINDOW")) {
            watchActiveWindow();
            checkForChange();
        } else if (notify->atom == x11::atom("_NET_CURRENT_DESKTOP")) {
            checkForChange();
        }
    } else if (notify->window == watchedActive_ && notify->atom == x11::atom("_NET_WM_STATE")) {
        checkForChange();
    }
    return false; // Qt sees every event as before
}

void X11Spaces::checkForChange()
{
    const auto space = activeSpace();
    const bool fullScreen = isFullScreenSpace();
    if (space == lastSpace_ && fullScreen == lastFullScreen_)
        return;
    lastSpace_ = space;
    lastFullScreen_ = fullScreen;
    emit activeSpaceChanged();
}

} // namespace Platform::linux_backend
