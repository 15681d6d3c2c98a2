#include "Platform/linux/x11/X11WindowList.h"

#include "Platform/PanelWindows.h"
#include "Platform/Platform.h"
#include "Platform/Screens.h"
#include "Platform/linux/x11/X11Connection.h"

#include <QApplication>
#include <QScreen>
#include <QSet>
#include <QWidget>

#include <algorithm>
#include <cstdlib>

namespace Platform::linux_backend {

namespace {
QRectF primaryGeometry()
{
    return Platform::screens().primaryQtGeometry();
}

double pixelRatio()
{
    auto* screen = QGuiApplication::primaryScreen();
    return screen ? screen->devicePixelRatio() : 1.0;
}

QWidget* ownWidget(xcb_window_t window)
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->internalWinId() == window)
            return widget;
    }
    return nullptr;
}

// Frame included, in X root pixels.
std::optional<QRectF> rootBounds(xcb_window_t window)
{
    auto* c = x11::connection();
    auto* geometry = xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr);
    auto* position = xcb_translate_coordinates_reply(
        c, xcb_translate_coordinates(c, window, x11::root(), 0, 0), nullptr);
    std::optional<QRectF> result;
    if (geometry && position) {
        QRectF rect(position->dst_x, position->dst_y, geometry->width, geometry->height);
        if (auto extents =
                x11::cardinals(window, x11::atom("_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL);
            extents && extents->size() == 4)
            rect.adjust(-double((*extents)[0]), -double((*extents)[2]), (*extents)[1],
                        (*extents)[3]);
        result = rect;
    }
    std::free(geometry);
    std::free(position);
    return result;
}

bool isViewable(xcb_window_t window)
{
    auto* c = x11::connection();
    auto* reply = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr);
    const bool viewable = reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(reply);
    return viewable;
}
} // namespace

namespace {
// The child of the root window that holds `window` (the window manager's frame, or the window
// itself when it has none); XCB_NONE when it cannot be told.
xcb_window_t rootChildOf(xcb_window_t window)
{
    auto* c = x11::connection();
    for (int depth = 0; window != XCB_NONE && depth < 8; ++depth) {
        auto* tree = xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr);
        if (!tree)
            return XCB_NONE;
        const xcb_window_t parent = tree->parent;
        std::free(tree);
        if (parent == x11::root())
            return window;
        window = parent;
    }
    return XCB_NONE;
}
} // namespace

std::optional<bool> X11WindowList::standsAboveFullScreen(const QWidget* window) const
{
    auto* c = x11::connection();
    if (!c || !window || !window->isVisible())
        return std::nullopt;
    const auto native = xcb_window_t(window->internalWinId());
    // Other programs' full-screen clients, by the root child that holds each.
    const xcb_atom_t fullScreen = x11::atom("_NET_WM_STATE_FULLSCREEN");
    QSet<xcb_window_t> fullScreenTops;
    for (const xcb_window_t client : x11::clientStacking().value_or(QList<xcb_window_t>{})) {
        if (ownWidget(client) || !x11::windowStates(client).contains(fullScreen))
            continue;
        if (const xcb_window_t top = rootChildOf(client); top != XCB_NONE && isViewable(top))
            fullScreenTops.insert(top);
    }
    if (fullScreenTops.isEmpty())
        return std::nullopt;
    // Shown by the app but not by the server (unmapped, or in an unmapped frame): not above.
    if (!isViewable(native))
        return false;
    const xcb_window_t own = rootChildOf(native);
    if (own == XCB_NONE)
        return std::nullopt;
    auto* tree = xcb_query_tree_reply(c, xcb_query_tree(c, x11::root()), nullptr);
    if (!tree)
        return std::nullopt;
    // Bottom first.
    const xcb_window_t* children = xcb_query_tree_children(tree);
    const int count = xcb_query_tree_children_length(tree);
    bool passedOwn = false;
    bool anyAbove = false;
    for (int i = 0; i < count; ++i) {
        if (children[i] == own)
            passedOwn = true;
        else if (passedOwn && fullScreenTops.contains(children[i]))
            anyAbove = true;
    }
    std::free(tree);
    if (!passedOwn)
        return std::nullopt;
    return !anyAbove;
}

namespace {
class X11FullScreenProbe final : public WindowList::FullScreenProbe {
public:
    explicit X11FullScreenProbe(xcb_window_t window) : window_(window) {}
    ~X11FullScreenProbe() override
    {
        if (auto* c = x11::connection()) {
            xcb_destroy_window(c, window_);
            xcb_flush(c);
        }
    }
    bool isActive() const override
    {
        return x11::activeWindow() == window_ && isViewable(window_) &&
               x11::windowStates(window_).contains(x11::atom("_NET_WM_STATE_FULLSCREEN"));
    }

private:
    xcb_window_t window_;
};
} // namespace

std::unique_ptr<WindowList::FullScreenProbe> X11WindowList::showFullScreenProbeForTesting() const
{
    auto* c = x11::connection();
    if (!c)
        return nullptr;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (!screen)
        return nullptr;
    const xcb_window_t window = xcb_generate_id(c);
    const quint32 values[] = {screen->black_pixel};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, x11::root(), 0, 0, screen->width_in_pixels,
                      screen->height_in_pixels, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      screen->root_visual, XCB_CW_BACK_PIXEL, values);
    const QByteArray title("Full-screen probe");
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        quint32(title.size()), title.constData());
    // Said before the map, the window manager takes the window full screen at once.
    const xcb_atom_t fullScreen = x11::atom("_NET_WM_STATE_FULLSCREEN");
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, x11::atom("_NET_WM_STATE"), XCB_ATOM_ATOM,
                        32, 1, &fullScreen);
    xcb_map_window(c, window);
    xcb_flush(c);
    // As a pager asks: the window manager gives it the focus whoever has it.
    const quint32 activate[5] = {2, XCB_CURRENT_TIME, XCB_NONE, 0, 0};
    x11::sendToWindowManager(window, x11::atom("_NET_ACTIVE_WINDOW"), activate);
    return std::make_unique<X11FullScreenProbe>(window);
}

QList<WindowList::Window> X11WindowList::ownWindowsAbove(const QWidget* window) const
{
    QList<Window> result;
    const auto order = panels_.stackingOrder();
    const auto index = order.indexOf(const_cast<QWidget*>(window));
    if (index < 0)
        return result;
    for (qsizetype i = index + 1; i < order.size(); ++i) {
        QWidget* w = order[i];
        result.append({quint64(w->internalWinId()), w, panels_.level(w), w->windowOpacity(),
                       ScreenSpace::fromQt(QRectF(w->geometry()), primaryGeometry())});
    }
    return result;
}

std::optional<QList<WindowList::Window>> X11WindowList::windowsAbove(const QWidget* window) const
{
    if (!window)
        return std::nullopt;
    if (!x11::connection())
        return ownWindowsAbove(window);
    const auto stacking = x11::clientStacking();
    const auto self = xcb_window_t(window->internalWinId());
    const auto index = stacking ? stacking->indexOf(self) : -1;
    if (index < 0)
        return ownWindowsAbove(window);

    const auto desktop = x11::currentDesktop();
    const xcb_atom_t wmDesktop = x11::atom("_NET_WM_DESKTOP");
    const xcb_atom_t hidden = x11::atom("_NET_WM_STATE_HIDDEN");
    const xcb_atom_t above = x11::atom("_NET_WM_STATE_ABOVE");
    const xcb_atom_t typeProperty = x11::atom("_NET_WM_WINDOW_TYPE");
    const xcb_atom_t desktopType = x11::atom("_NET_WM_WINDOW_TYPE_DESKTOP");
    const xcb_atom_t dockType = x11::atom("_NET_WM_WINDOW_TYPE_DOCK");
    const double ratio = pixelRatio();

    QList<Window> result;
    for (qsizetype i = index + 1; i < stacking->size(); ++i) {
        const xcb_window_t client = (*stacking)[i];
        if (QWidget* widget = ownWidget(client)) {
            if (!widget->isVisible())
                continue;
            result.append({client, widget, panels_.level(widget), widget->windowOpacity(),
                           ScreenSpace::fromQt(QRectF(widget->geometry()), primaryGeometry())});
            continue;
        }
        if (!isViewable(client))
            continue;
        const auto states = x11::windowStates(client);
        if (states.contains(hidden))
            continue;
        if (auto on = x11::cardinal(client, wmDesktop, XCB_ATOM_CARDINAL);
            on && desktop && *on != 0xFFFFFFFFu && *on != *desktop)
            continue;
        const auto types =
            x11::cardinals(client, typeProperty, XCB_ATOM_ATOM).value_or(QList<quint32>{});
        if (types.contains(desktopType))
            continue;
        const auto bounds = rootBounds(client);
        if (!bounds)
            continue;
        Window entry;
        entry.id = client;
        entry.layer = types.contains(dockType) ? dockLevel : (states.contains(above) ? 3 : 0);
        if (auto opacity =
                x11::cardinal(client, x11::atom("_NET_WM_WINDOW_OPACITY"), XCB_ATOM_CARDINAL))
            entry.alpha = double(*opacity) / double(0xFFFFFFFFu);
        const QRectF logical(bounds->x() / ratio, bounds->y() / ratio, bounds->width() / ratio,
                             bounds->height() / ratio);
        entry.bounds = ScreenSpace::fromQt(logical, primaryGeometry());
        result.append(entry);
    }
    return result;
}

namespace {

std::optional<qint64> processOf(xcb_window_t window)
{
    if (auto pid = x11::cardinal(window, x11::atom("_NET_WM_PID"), XCB_ATOM_CARDINAL))
        return qint64(*pid);
    return std::nullopt;
}

// The class name of a window's WM_CLASS (the second of its two names), the program's name.
QString ownerOf(xcb_window_t window)
{
    auto* c = x11::connection();
    auto* reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 256), nullptr);
    if (!reply)
        return {};
    const QByteArray bytes(static_cast<const char*>(xcb_get_property_value(reply)),
                           xcb_get_property_value_length(reply));
    std::free(reply);
    const QList<QByteArray> names = bytes.split('\0');
    return names.size() >= 2 ? QString::fromLocal8Bit(names.at(1)) : QString();
}

bool isDockWindow(xcb_window_t window)
{
    return x11::cardinals(window, x11::atom("_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM)
        .value_or(QList<quint32>{})
        .contains(x11::atom("_NET_WM_WINDOW_TYPE_DOCK"));
}

// Another program's override-redirect windows that are mapped: its menus and popups, whose
// owner says its pid on the window or on the window it is transient for, if at all.
QList<xcb_window_t> foreignPopups()
{
    QList<xcb_window_t> result;
    auto* c = x11::connection();
    auto* tree = xcb_query_tree_reply(c, xcb_query_tree(c, x11::root()), nullptr);
    if (!tree)
        return result;
    const xcb_window_t* children = xcb_query_tree_children(tree);
    const int count = xcb_query_tree_children_length(tree);
    // Bottom to top in the tree; front to back here.
    for (int i = count - 1; i >= 0; --i) {
        const xcb_window_t child = children[i];
        auto* attributes =
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, child), nullptr);
        const bool popup = attributes && attributes->override_redirect &&
                           attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(attributes);
        if (popup && !ownWidget(child))
            result.append(child);
    }
    std::free(tree);
    return result;
}

} // namespace

std::optional<QList<WindowList::Window>> X11WindowList::onScreen() const
{
    if (!x11::connection())
        return std::nullopt;
    const auto stacking = x11::clientStacking();
    if (!stacking)
        return std::nullopt;
    const double ratio = pixelRatio();
    const auto logical = [ratio](const QRectF& bounds) {
        return ScreenSpace::fromQt(QRectF(bounds.x() / ratio, bounds.y() / ratio,
                                          bounds.width() / ratio, bounds.height() / ratio),
                                   primaryGeometry());
    };
    QList<Window> result;
    for (const xcb_window_t popup : foreignPopups()) {
        const auto bounds = rootBounds(popup);
        if (!bounds)
            continue;
        Window entry;
        entry.id = popup;
        entry.pid = processOf(popup).value_or(0);
        entry.layer = popupLayer;
        entry.bounds = logical(*bounds);
        result.append(entry);
    }
    // The window manager's list runs bottom to top.
    {
        QList<xcb_window_t> all = *stacking;
        std::reverse(all.begin(), all.end());
        for (const xcb_window_t client : all) {
            if (QWidget* widget = ownWidget(client)) {
                if (!widget->isVisible())
                    continue;
                result.append({client, widget, panels_.level(widget), widget->windowOpacity(),
                               ScreenSpace::fromQt(QRectF(widget->geometry()), primaryGeometry()),
                               QCoreApplication::applicationPid(), ownerOf(client),
                               isDockWindow(client)});
                continue;
            }
            if (!isViewable(client))
                continue;
            const auto states = x11::windowStates(client);
            if (states.contains(x11::atom("_NET_WM_STATE_HIDDEN")))
                continue;
            const auto desktop = x11::currentDesktop();
            if (auto on = x11::cardinal(client, x11::atom("_NET_WM_DESKTOP"), XCB_ATOM_CARDINAL);
                on && desktop && *on != 0xFFFFFFFFu && *on != *desktop)
                continue;
            const auto types =
                x11::cardinals(client, x11::atom("_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM)
                    .value_or(QList<quint32>{});
            if (types.contains(x11::atom("_NET_WM_WINDOW_TYPE_DESKTOP")))
                continue;
            const auto bounds = rootBounds(client);
            if (!bounds)
                continue;
            Window entry;
            entry.id = client;
            entry.pid = processOf(client).value_or(0);
            entry.owner = ownerOf(client);
            entry.isDock = types.contains(x11::atom("_NET_WM_WINDOW_TYPE_DOCK"));
            entry.layer = entry.isDock
                              ? dockLevel
                              : (states.contains(x11::atom("_NET_WM_STATE_ABOVE")) ? 3 : 0);
            if (auto opacity =
                    x11::cardinal(client, x11::atom("_NET_WM_WINDOW_OPACITY"), XCB_ATOM_CARDINAL))
                entry.alpha = double(*opacity) / double(0xFFFFFFFFu);
            entry.bounds = logical(*bounds);
            result.append(entry);
        }
    }
    return result;
}

} // namespace Platform::linux_backend
