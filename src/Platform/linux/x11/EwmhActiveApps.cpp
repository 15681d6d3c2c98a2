#include "Platform/linux/x11/EwmhActiveApps.h"

#include "Platform/PanelWindows.h"
#include "Platform/Platform.h"
#include "Platform/linux/x11/X11Connection.h"
#include "Platform/linux/x11/X11PropertyChanges.h"

#include <QGuiApplication>

#include <cstdlib>

#include <unistd.h>

namespace Platform::linux_backend {

EwmhActiveApps::~EwmhActiveApps() = default;

std::optional<ActiveApps::App> EwmhActiveApps::frontmost() const
{
    const auto window = x11::activeWindow();
    if (!window)
        return std::nullopt;
    App app;
    app.window = *window;
    app.pid =
        qint64(x11::cardinal(*window, x11::atom("_NET_WM_PID"), XCB_ATOM_CARDINAL).value_or(0));
    app.isOwn = x11::isOwnWindow(*window) || (app.pid != 0 && app.pid == qint64(::getpid()));
    return app;
}

bool EwmhActiveApps::isRunning(const App& app) const
{
    auto* c = x11::connection();
    if (!c || app.window == 0)
        return false;
    auto* attributes = xcb_get_window_attributes_reply(
        c, xcb_get_window_attributes(c, xcb_window_t(app.window)), nullptr);
    if (!attributes)
        return false;
    std::free(attributes);
    return true;
}

bool EwmhActiveApps::activate(const App& app)
{
    auto* c = x11::connection();
    if (!c || app.window == 0)
        return false;
    Platform::panelWindows().forgetKeyReturn();
    const auto supported = x11::cardinals(x11::root(), x11::atom("_NET_SUPPORTED"), XCB_ATOM_ATOM);
    if (supported && supported->contains(x11::atom("_NET_ACTIVE_WINDOW"))) {
        // Source 2: a request on the user's behalf, which window managers do not refuse.
        const quint32 data[5] = {2, XCB_CURRENT_TIME, 0, 0, 0};
        x11::sendToWindowManager(xcb_window_t(app.window), x11::atom("_NET_ACTIVE_WINDOW"), data);
        return true;
    }
    xcb_set_input_focus(c, XCB_INPUT_FOCUS_POINTER_ROOT, xcb_window_t(app.window),
                        XCB_CURRENT_TIME);
    xcb_flush(c);
    return true;
}

bool EwmhActiveApps::ownsKeyboard() const
{
    auto* c = x11::connection();
    if (!c)
        return QGuiApplication::focusWindow() != nullptr;
    auto* focus = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
    if (!focus)
        return false;
    const xcb_window_t window = focus->focus;
    std::free(focus);
    return window != XCB_NONE && window != XCB_INPUT_FOCUS_POINTER_ROOT && x11::isOwnWindow(window);
}

void EwmhActiveApps::startWatching()
{
    auto* c = x11::connection();
    if (watch_ || !qApp || !c)
        return;
    watch_ = std::make_unique<x11::PropertyChanges>(
        x11::root(), [this](const xcb_property_notify_event_t& notify) {
            if (notify.window == x11::root() && notify.atom == x11::atom("_NET_ACTIVE_WINDOW"))
                activeWindowChanged();
        });
    lastActive_ = x11::activeWindow().value_or(0);
}

void EwmhActiveApps::activeWindowChanged()
{
    const auto app = frontmost();
    const quint64 window = app ? app->window : 0;
    if (window == lastActive_)
        return;
    lastActive_ = window;
    if (app)
        emit activated(*app);
}

} // namespace Platform::linux_backend
