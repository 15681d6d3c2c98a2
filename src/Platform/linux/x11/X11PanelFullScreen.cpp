// Standing above another program's full-screen window: no window the window manager keeps can
// stand there, so the panel's window leaves its keeping (override-redirect) while one shows, and
// goes back to it once none does. The manager lets go of a window in its own time; the window is
// mapped as ours only once it has.
#include "Platform/linux/x11/X11PanelWindows.h"

#include "Platform/linux/x11/X11Connection.h"

#include <QDeadlineTimer>
#include <QTimer>
#include <QWidget>

#include <cstdlib>

namespace Platform::linux_backend {

namespace {
xcb_window_t panelNative(const QWidget* window)
{
    return window ? static_cast<xcb_window_t>(window->internalWinId()) : XCB_NONE;
}

struct WindowFacts {
    bool overrideRedirect = false;
    bool mapped = false;
};

std::optional<WindowFacts> windowFacts(xcb_window_t window)
{
    auto* c = x11::connection();
    auto* reply = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr);
    if (!reply)
        return std::nullopt;
    const WindowFacts facts{reply->override_redirect != 0,
                            reply->map_state != XCB_MAP_STATE_UNMAPPED};
    std::free(reply);
    return facts;
}

// Whether a window manager still keeps the window: framed (not a child of the root window), in
// the Normal or Iconic state of WM_STATE, or on its list of clients.
bool keptByWindowManager(xcb_window_t window)
{
    auto* c = x11::connection();
    const xcb_atom_t wmState = x11::atom("WM_STATE");
    const auto treeCookie = xcb_query_tree(c, window);
    const auto stateCookie = xcb_get_property(c, 0, window, wmState, wmState, 0, 1);
    auto* tree = xcb_query_tree_reply(c, treeCookie, nullptr);
    auto* state = xcb_get_property_reply(c, stateCookie, nullptr);
    const bool framed = tree && tree->parent != x11::root();
    // 0: withdrawn; 1: normal; 3: iconic.
    const bool stated = state && state->format == 32 && xcb_get_property_value_length(state) >= 4 &&
                        *static_cast<const quint32*>(xcb_get_property_value(state)) != 0;
    std::free(tree);
    std::free(state);
    if (framed || stated)
        return true;
    return x11::cardinals(x11::root(), x11::atom("_NET_CLIENT_LIST"), XCB_ATOM_WINDOW)
        .value_or(QList<quint32>{})
        .contains(window);
}

// What a client that withdraws a window tells the window manager beside the unmap itself, so
// that a manager that keeps the window unmapped (iconic) hears of it too.
void tellWithdrawn(xcb_window_t window)
{
    auto* c = x11::connection();
    xcb_unmap_notify_event_t event{};
    event.response_type = XCB_UNMAP_NOTIFY;
    event.event = x11::root();
    event.window = window;
    event.from_configure = 0;
    xcb_send_event(c, 0, x11::root(),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
}

qint64 steadyMilliseconds()
{
    return QDeadlineTimer::current().deadline();
}

// How long the window manager is given to let go of a window before the panel stands as ours
// all the same (a busy machine's openbox takes tens of milliseconds, a stuck one never does).
constexpr qint64 releaseBound = 1500;
} // namespace

void X11PanelWindows::applyAboveFullScreen(QWidget* window, bool above)
{
    auto* c = x11::connection();
    const xcb_window_t native = panelNative(window);
    if (!c || native == XCB_NONE)
        return;
    if (above) {
        if (releasing_.contains(native))
            return;
        if (window->isVisible())
            managedBefore_.insert(
                native, {x11::windowStates(native),
                         x11::cardinal(native, x11::atom("_NET_WM_DESKTOP"), XCB_ATOM_CARDINAL)});
        const auto facts = windowFacts(native);
        if (facts && !facts->overrideRedirect && keptByWindowManager(native)) {
            startRelease(window, native);
            return;
        }
        standAsOwn(window, native);
        return;
    }
    // Back to the window manager: a window still waiting for it to let go was never ours.
    releasing_.remove(native);
    const auto facts = windowFacts(native);
    const bool own = facts && facts->overrideRedirect;
    // An override-redirect window's unmap is the server's alone; the window manager takes the
    // window at its next map without the attribute.
    if (own && facts->mapped)
        xcb_unmap_window(c, native);
    const quint32 managed = 0;
    xcb_change_window_attributes(c, native, XCB_CW_OVERRIDE_REDIRECT, &managed);
    // What the window manager kept on the window before it let go: said again for it to read
    // as it takes the window.
    const Managed before = managedBefore_.take(native);
    const xcb_atom_t stateAtom = x11::atom("_NET_WM_STATE");
    if (!before.states.isEmpty())
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, native, stateAtom, XCB_ATOM_ATOM, 32,
                            quint32(before.states.size()), before.states.constData());
    if (before.desktop)
        x11::setCardinal(native, x11::atom("_NET_WM_DESKTOP"), *before.desktop);
    // A hidden panel is mapped by the toolkit when it shows again.
    if (window->isVisible() && (own || !facts || !facts->mapped))
        xcb_map_window(c, native);
    xcb_flush(c);
}

void X11PanelWindows::startRelease(QWidget* window, quint32 native)
{
    auto* c = x11::connection();
    // The toolkit sees an unmap of a window it keeps shown, and a map once it is ours.
    xcb_unmap_window(c, native);
    tellWithdrawn(native);
    xcb_flush(c);
    awaitRelease(window, native);
}

void X11PanelWindows::awaitRelease(QWidget* window, quint32 native)
{
    releasing_.insert(native, {window, steadyMilliseconds() + releaseBound});
    if (!releaseTimer_) {
        releaseTimer_ = new QTimer(this);
        // The events say when the window manager lets go; the ticks only bound the wait.
        releaseTimer_->setInterval(100);
        connect(releaseTimer_, &QTimer::timeout, this, &X11PanelWindows::followReleases);
    }
    releaseTimer_->start();
}

void X11PanelWindows::followReleases()
{
    for (const quint32 native : releasing_.keys())
        followRelease(native);
    if (releasing_.isEmpty() && releaseTimer_)
        releaseTimer_->stop();
}

void X11PanelWindows::followRelease(quint32 native)
{
    auto* c = x11::connection();
    const auto it = releasing_.constFind(native);
    if (!c || it == releasing_.constEnd())
        return;
    QWidget* window = it->window;
    const qint64 deadline = it->deadline;
    const auto facts = window && isAboveFullScreen(window) ? windowFacts(native) : std::nullopt;
    // Gone (quit, destroyed) or no longer meant to stand above full screen.
    if (!facts) {
        releasing_.remove(native);
        return;
    }
    const bool late = steadyMilliseconds() >= deadline;
    if (!facts->overrideRedirect && facts->mapped && !late) {
        // Shown again by the toolkit while the window manager was letting go, and so taken by
        // it again: asked to let go once more.
        xcb_unmap_window(c, native);
        tellWithdrawn(native);
        xcb_flush(c);
        return;
    }
    if (!late && keptByWindowManager(native))
        return;
    releasing_.remove(native);
    standAsOwn(window, native);
}

void X11PanelWindows::standAsOwn(QWidget* window, quint32 native)
{
    auto* c = x11::connection();
    const quint32 overrideRedirect = 1;
    xcb_change_window_attributes(c, native, XCB_CW_OVERRIDE_REDIRECT, &overrideRedirect);
    // A hidden panel is mapped by the toolkit when it shows, already ours.
    if (window->isVisible()) {
        const auto facts = windowFacts(native);
        if (facts && !facts->mapped)
            xcb_map_window(c, native);
        const quint32 mode = XCB_STACK_MODE_ABOVE;
        xcb_configure_window(c, native, XCB_CONFIG_WINDOW_STACK_MODE, &mode);
    }
    xcb_flush(c);
}

void X11PanelWindows::windowNotified(quint32 native, bool unmapped)
{
    if (releasing_.contains(native)) {
        followRelease(native);
        if (releasing_.isEmpty() && releaseTimer_)
            releaseTimer_->stop();
        return;
    }
    if (!unmapped)
        return;
    // Unmapped while it stands above full screen and is meant to show: not by the toolkit (which
    // hides the widget first) nor by us, so by a window manager that let go of it late. It is
    // mapped again once the manager is done with it.
    for (QWidget* window : windows()) {
        if (panelNative(window) != native || !window->isVisible() || !isAboveFullScreen(window))
            continue;
        const auto facts = windowFacts(native);
        if (!facts || !facts->overrideRedirect || facts->mapped)
            return;
        awaitRelease(window, native);
        followRelease(native);
        return;
    }
}

} // namespace Platform::linux_backend
