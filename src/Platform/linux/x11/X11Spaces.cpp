#include "Platform/linux/x11/X11Spaces.h"

#include "Platform/linux/x11/X11Connection.h"
#include "Platform/linux/x11/X11PropertyChanges.h"

#include <QApplication>
#include <QEvent>
#include <QMetaMethod>
#include <QPointer>
#include <QWidget>

#include <cstdlib>
#include <utility>

namespace Platform::linux_backend {

namespace {
// _NET_WM_DESKTOP's value for a window on every desktop.
constexpr quint32 allDesktops = 0xFFFFFFFFu;
} // namespace

X11Spaces::~X11Spaces() = default;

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
    if (!active || x11::isOwnWindow(*active))
        return false;
    return x11::windowStates(*active).contains(x11::atom("_NET_WM_STATE_FULLSCREEN"));
}

bool X11Spaces::fullScreenWindowShows() const
{
    if (isFullScreenSpace())
        return true;
    auto* c = x11::connection();
    const auto clients = x11::clientStacking();
    if (!c || !clients)
        return false;
    const auto desktop = x11::currentDesktop();
    const xcb_atom_t fullScreen = x11::atom("_NET_WM_STATE_FULLSCREEN");
    const xcb_atom_t hidden = x11::atom("_NET_WM_STATE_HIDDEN");
    const xcb_atom_t desktopAtom = x11::atom("_NET_WM_DESKTOP");
    for (const xcb_window_t client : *clients) {
        if (x11::isOwnWindow(client))
            continue;
        const QList<xcb_atom_t> states = x11::windowStates(client);
        if (!states.contains(fullScreen) || states.contains(hidden))
            continue;
        const auto on = x11::cardinal(client, desktopAtom, XCB_ATOM_CARDINAL);
        if (desktop && on && *on != allDesktops && *on != *desktop)
            continue;
        auto* attributes =
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, client), nullptr);
        const bool viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(attributes);
        if (viewable)
            return true;
    }
    return false;
}

bool X11Spaces::isOnActiveSpace(const QWidget* window) const
{
    if (!window || !x11::connection())
        return true;
    const auto desktop = x11::currentDesktop();
    const auto on = x11::cardinal(xcb_window_t(window->internalWinId()),
                                  x11::atom("_NET_WM_DESKTOP"), XCB_ATOM_CARDINAL);
    return !desktop || !on || *on == allDesktops || *on == *desktop;
}

void X11Spaces::moveToActiveSpace(QWidget*)
{
    // A panel being shown is mapped anew, and the window manager maps it on the active
    // desktop; one that stays visible stays where it is, as on a Space it was left on.
}

namespace {
// Said on the window itself, for the window manager to read as it maps it.
void sayOnAllDesktops(xcb_window_t window)
{
    auto* c = x11::connection();
    if (!c || window == XCB_NONE)
        return;
    x11::setCardinal(window, x11::atom("_NET_WM_DESKTOP"), allDesktops);
    QList<xcb_atom_t> states = x11::windowStates(window);
    const xcb_atom_t sticky = x11::atom("_NET_WM_STATE_STICKY");
    if (!states.contains(sticky)) {
        states.append(sticky);
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, x11::atom("_NET_WM_STATE"),
                            XCB_ATOM_ATOM, 32, quint32(states.size()), states.constData());
    }
    xcb_flush(c);
}

// Asked of the window manager for a mapped window, which it no longer reads from the window.
void askOnAllDesktops(xcb_window_t window)
{
    const quint32 desktop[5] = {allDesktops, 2, 0, 0, 0};
    x11::sendToWindowManager(window, x11::atom("_NET_WM_DESKTOP"), desktop);
    const quint32 sticky[5] = {1, x11::atom("_NET_WM_STATE_STICKY"), 0, 2, 0};
    x11::sendToWindowManager(window, x11::atom("_NET_WM_STATE"), sticky);
}

// Says it again before each map of its window (a widget's show event comes before the map)
// and asks once the map is done.
class OnAllDesktops final : public QObject {
public:
    explicit OnAllDesktops(QWidget* window) : QObject(window) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched == parent()) {
            auto* window = static_cast<QWidget*>(watched);
            sayOnAllDesktops(xcb_window_t(window->internalWinId()));
            QPointer<QWidget> guard(window);
            QMetaObject::invokeMethod(
                this,
                [guard] {
                    if (guard && guard->isVisible())
                        askOnAllDesktops(xcb_window_t(guard->internalWinId()));
                },
                Qt::QueuedConnection);
        }
        return false;
    }
};
} // namespace

void X11Spaces::joinAllSpaces(QWidget* window)
{
    // Marked, not searched for: a class without its own meta-object matches any child.
    constexpr const char* joined = "tolvaneOnAllDesktops";
    if (!window || !window->isWindow() || !x11::connection() || window->property(joined).toBool())
        return;
    window->setProperty(joined, true);
    new OnAllDesktops(window);
    const auto native = xcb_window_t(window->winId());
    sayOnAllDesktops(native);
    if (window->isVisible())
        askOnAllDesktops(native);
}

bool X11Spaces::isOnAllSpaces(const QWidget* window) const
{
    if (!window || !window->isVisible() || !x11::connection())
        return false;
    const auto native = xcb_window_t(window->internalWinId());
    // A window the window manager does not manage (a panel standing above full screen) is never
    // hidden by it at a change of desktop: it shows on every one.
    auto* c = x11::connection();
    if (auto* attributes =
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, native), nullptr)) {
        const bool unmanaged =
            attributes->override_redirect && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(attributes);
        if (unmanaged)
            return true;
    }
    // The desktop is what puts a window everywhere; the sticky state, which some window
    // managers keep for it and others (openbox) do not know, says the same.
    const auto on = x11::cardinal(native, x11::atom("_NET_WM_DESKTOP"), XCB_ATOM_CARDINAL);
    return on == allDesktops ||
           x11::windowStates(native).contains(x11::atom("_NET_WM_STATE_STICKY"));
}

void X11Spaces::connectNotify(const QMetaMethod& signal)
{
    if (signal == QMetaMethod::fromSignal(&Spaces::activeSpaceChanged))
        watch();
    if (signal == QMetaMethod::fromSignal(&Spaces::fullScreenWindowsChanged)) {
        watch();
        if (!watchingFullScreenWindows_) {
            watchingFullScreenWindows_ = true;
            watchClients();
            lastFullScreenShows_ = fullScreenWindowShows();
        }
    }
}

void X11Spaces::watch()
{
    if (watch_ || !qApp || !x11::connection())
        return;
    watch_ = std::make_unique<x11::PropertyChanges>(
        x11::root(),
        [this](const xcb_property_notify_event_t& notify) { propertyChanged(notify); });
    watchActiveWindow();
    lastSpace_ = activeSpace();
    lastFullScreen_ = isFullScreenSpace();
}

void X11Spaces::watchClients()
{
    // A full-screen window that is not the active one leaves full screen with no word on the
    // root window (its stacking need not change): each is heard from the time it is seen full
    // screen. Going full screen restacks a window, which the stacking list tells. Only those
    // are heard, so the changes of every other program's window do not wake the app.
    const xcb_atom_t fullScreen = x11::atom("_NET_WM_STATE_FULLSCREEN");
    QSet<quint32> kept;
    for (const xcb_window_t client : x11::clientStacking().value_or(QList<xcb_window_t>{})) {
        if (watchedClients_.contains(client)) {
            kept.insert(client);
            continue;
        }
        if (x11::isOwnWindow(client) || !x11::windowStates(client).contains(fullScreen))
            continue;
        if (watch_)
            watch_->add(client);
        kept.insert(client);
    }
    watchedClients_ = std::move(kept);
}

void X11Spaces::watchActiveWindow()
{
    const auto active = x11::activeWindow();
    if (active && *active != watchedActive_ && !x11::isOwnWindow(*active)) {
        watchedActive_ = *active;
        if (watch_)
            watch_->add(*active);
    }
}

void X11Spaces::propertyChanged(const xcb_property_notify_event_t& notify)
{
    if (notify.window == x11::root()) {
        if (notify.atom == x11::atom("_NET_ACTIVE_WINDOW")) {
            watchActiveWindow();
            checkForChange();
        } else if (notify.atom == x11::atom("_NET_CURRENT_DESKTOP")) {
            checkForChange();
        } else if (notify.atom == x11::atom("_NET_CLIENT_LIST_STACKING") &&
                   watchingFullScreenWindows_) {
            watchClients();
            checkForChange();
        }
    } else if (notify.atom == x11::atom("_NET_WM_STATE") &&
               (notify.window == watchedActive_ ||
                (watchingFullScreenWindows_ && watchedClients_.contains(notify.window)))) {
        checkForChange();
    }
}

void X11Spaces::checkForChange()
{
    if (watchingFullScreenWindows_) {
        const bool shows = fullScreenWindowShows();
        if (shows != std::exchange(lastFullScreenShows_, shows))
            emit fullScreenWindowsChanged();
    }
    const auto space = activeSpace();
    const bool fullScreen = isFullScreenSpace();
    if (space == lastSpace_ && fullScreen == lastFullScreen_)
        return;
    lastSpace_ = space;
    lastFullScreen_ = fullScreen;
    emit activeSpaceChanged();
}

} // namespace Platform::linux_backend
