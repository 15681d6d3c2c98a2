#include "Platform/linux/x11/X11PanelWindows.h"

#include "Platform/linux/x11/X11Connection.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

#include <QtMath>

#include <algorithm>
#include <vector>

#include <xcb/shape.h>
#include <xcb/xfixes.h>

namespace Platform::linux_backend {

namespace {
xcb_window_t nativeWindow(const QWidget* window)
{
    return window ? static_cast<xcb_window_t>(window->internalWinId()) : XCB_NONE;
}

bool isViewable(xcb_window_t window)
{
    auto* c = x11::connection();
    if (!c || window == XCB_NONE)
        return false;
    auto* reply = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr);
    const bool viewable = reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(reply);
    return viewable;
}

// A region in the window's device pixels, as the SHAPE requests take it.
std::vector<xcb_rectangle_t> deviceRectangles(const QRegion& region, qreal scale)
{
    std::vector<xcb_rectangle_t> rects;
    for (const QRect& r : region) {
        const QRect device(
            QPoint(qFloor(r.left() * scale), qFloor(r.top() * scale)),
            QPoint(qCeil((r.right() + 1) * scale) - 1, qCeil((r.bottom() + 1) * scale) - 1));
        rects.push_back({qint16(device.x()), qint16(device.y()), quint16(device.width()),
                         quint16(device.height())});
    }
    return rects;
}

constexpr const char* blurProperty = "_KDE_NET_WM_BLUR_BEHIND_REGION";

// A compositor that blurs announces it with a property of that name on the root window.
bool rootAnnouncesBlur()
{
    auto* c = x11::connection();
    if (!c)
        return false;
    auto* reply = xcb_list_properties_reply(c, xcb_list_properties(c, x11::root()), nullptr);
    if (!reply)
        return false;
    const xcb_atom_t blur = x11::atom(blurProperty);
    const xcb_atom_t* atoms = xcb_list_properties_atoms(reply);
    const xcb_atom_t* end = atoms + xcb_list_properties_atoms_length(reply);
    const bool announced = std::find(atoms, end, blur) != end;
    std::free(reply);
    return announced;
}

bool compositorRuns()
{
    auto* c = x11::connection();
    if (!c)
        return false;
    const xcb_atom_t selection = x11::atom("_NET_WM_CM_S0");
    auto* reply = xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr);
    const bool owned = reply && reply->owner != XCB_NONE;
    std::free(reply);
    return owned;
}

bool hasWindowManager()
{
    return x11::cardinal(x11::root(), x11::atom("_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW)
        .has_value();
}
} // namespace

X11PanelWindows::X11PanelWindows() = default;

bool X11PanelWindows::isCompositing() const
{
    // Once the selection's owner is followed its answer is known without asking the server,
    // which every opening and hiding would otherwise wait for.
    return followsCompositor_ ? compositing_ : compositorRuns();
}

bool X11PanelWindows::blursBehind() const
{
    if (!watchingCompositor_)
        return isCompositing() && rootAnnouncesBlur();
    return blurs_;
}

void X11PanelWindows::watchFocus()
{
    if (watchingFocus_ || !qApp)
        return;
    watchingFocus_ = true;
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* focus) {
        if (focused_ && focused_->windowHandle() != focus) {
            QPointer<QWidget> resigned = focused_;
            focused_ = nullptr;
            emit resignedKey(resigned);
        }
        if (!focus) {
            // The user went to another window themselves: nothing to give back later.
            if (!ownsInputFocus()) {
                returnFocus_ = XCB_NONE;
                returnActive_ = XCB_NONE;
            }
            return;
        }
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->windowHandle() == focus && state(widget)) {
                focused_ = widget;
                emit becameKey(widget);
                return;
            }
        }
    });
}

void X11PanelWindows::prepareNative(QWidget* window)
{
    watchFocus();
    watchCompositor();
    window->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus |
                           Qt::WindowStaysOnTopHint | Qt::NoDropShadowWindowHint);
    window->setAttribute(Qt::WA_ShowWithoutActivating);
    if (isCompositing())
        window->setAttribute(Qt::WA_TranslucentBackground);
    // The native window exists from now on, so the input shape can be set before the first map.
    window->winId();
    watchVisibility(window);
    applyBlurRequest(window);
    window->installEventFilter(this);
    if (window->windowHandle())
        window->windowHandle()->installEventFilter(this);
}

void X11PanelWindows::prepareKeyNative(QWidget* window)
{
    watchFocus();
    watchCompositor();
    window->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    window->winId();
    // On every desktop from its first map; the window manager reads this before it maps.
    x11::setCardinal(nativeWindow(window), x11::atom("_NET_WM_DESKTOP"), 0xFFFFFFFFu);
    // Whether it is covered matters to what it shows (the welcome's pictures play only when seen).
    watchVisibility(window);
    applyBlurRequest(window);
    window->installEventFilter(this);
    if (window->windowHandle())
        window->windowHandle()->installEventFilter(this);
}

void X11PanelWindows::adoptNative(QWidget* window)
{
    watchFocus();
    adopted_.insert(window);
    connect(window, &QObject::destroyed, this, [this, window] { adopted_.remove(window); });
    window->installEventFilter(this);
}

void X11PanelWindows::applyKeyPanelStates(QWidget* window)
{
    const xcb_window_t native = nativeWindow(window);
    if (native == XCB_NONE || !window->isVisible())
        return;
    const quint32 skip[5] = {1, x11::atom("_NET_WM_STATE_SKIP_TASKBAR"),
                             x11::atom("_NET_WM_STATE_SKIP_PAGER"), 1, 0};
    x11::sendToWindowManager(native, x11::atom("_NET_WM_STATE"), skip);
    const quint32 sticky[5] = {0xFFFFFFFFu, 2, 0, 0, 0};
    x11::sendToWindowManager(native, x11::atom("_NET_WM_DESKTOP"), sticky);
    if (auto* c = x11::connection())
        xcb_flush(c);
}

bool X11PanelWindows::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Expose) {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->windowHandle() != watched || !state(widget))
                continue;
            // The window manager frames a window when it maps it and takes over its input
            // shape only from a shape notification: say it again now that it is framed.
            applyIgnoresMouseEvents(widget, ignoresMouseEvents(widget));
            if (pendingFocus_ == widget)
                takeFocus(widget);
            // Minimized or brought back: the window is unmapped or mapped again.
            emit occlusionChanged(widget);
            break;
        }
        return PanelWindows::eventFilter(watched, event);
    }
    auto* window = qobject_cast<QWidget*>(watched);
    if (window && state(window) && event->type() == QEvent::Hide) {
        if (pendingFocus_ == window)
            dropReturnFocusQuestion();
        giveBackKey(window);
    }
    // The window manager maps, stacks and shapes an adopted window itself.
    if (adopted_.contains(watched))
        return PanelWindows::eventFilter(watched, event);
    if (window && state(window) &&
        (event->type() == QEvent::Show || event->type() == QEvent::Hide)) {
        // Told once the window system has taken the map or unmap.
        QPointer<QWidget> guard(window);
        QMetaObject::invokeMethod(
            this,
            [this, guard] {
                if (guard)
                    emit occlusionChanged(guard);
            },
            Qt::QueuedConnection);
    }
    if (window && state(window)) {
        if (event->type() == QEvent::Show) {
            // A re-created native window loses what was set on it; a stepped-aside panel
            // loses its level 0 to the stays-on-top flag at every map.
            applyIgnoresMouseEvents(window, ignoresMouseEvents(window));
            if (plateRegion(window))
                applyPlateRegion(window);
            applyBlurRequest(window);
            x11::setCardinal(nativeWindow(window), x11::atom("_TOLVANE_WINDOW_LEVEL"),
                             quint32(level(window)));
            if (isKeyPanel(window)) {
                QPointer<QWidget> guard(window);
                QMetaObject::invokeMethod(
                    this,
                    [this, guard] {
                        if (guard)
                            applyKeyPanelStates(guard);
                    },
                    Qt::QueuedConnection);
            }
            if (level(window) <= 0) {
                QPointer<QWidget> guard(window);
                QMetaObject::invokeMethod(
                    this,
                    [this, guard] {
                        if (guard)
                            applyAbove(guard, false);
                    },
                    Qt::QueuedConnection);
            }
        }
    }
    return PanelWindows::eventFilter(watched, event);
}

void X11PanelWindows::applyIgnoresMouseEvents(QWidget* window, bool ignores)
{
    auto* c = x11::connection();
    const xcb_window_t native = nativeWindow(window);
    if (!c || native == XCB_NONE)
        return;
    if (ignores) {
        // The clickable parts stay in the input shape: the server decides at the press itself
        // whether it is ours, however fast the pointer arrived.
        const State* s = state(window);
        const auto rects =
            deviceRectangles(s ? s->clickable : QRegion(), window->devicePixelRatioF());
        xcb_shape_rectangles(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, XCB_CLIP_ORDERING_UNSORTED,
                             native, 0, 0, quint32(rects.size()), rects.data());
    } else
        xcb_shape_mask(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, native, 0, 0, XCB_NONE);
    xcb_flush(c);
}

void X11PanelWindows::applyPlateRegion(QWidget* window)
{
    auto* c = x11::connection();
    const xcb_window_t native = nativeWindow(window);
    if (!c || native == XCB_NONE)
        return;
    if (showsPlatesOnly(window)) {
        const auto rects =
            deviceRectangles(plateRegion(window).value_or(QRegion()), window->devicePixelRatioF());
        xcb_shape_rectangles(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, XCB_CLIP_ORDERING_UNSORTED,
                             native, 0, 0, quint32(rects.size()), rects.data());
    } else {
        xcb_shape_mask(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, native, 0, 0, XCB_NONE);
    }
    xcb_flush(c);
    applyBlurRequest(window);
}

void X11PanelWindows::applyBlurRequest(QWidget* window)
{
    auto* c = x11::connection();
    const xcb_window_t native = nativeWindow(window);
    if (!c || native == XCB_NONE)
        return;
    const xcb_atom_t property = x11::atom(blurProperty);
    if (!blursBehind() || !window->testAttribute(Qt::WA_TranslucentBackground)) {
        xcb_delete_property(c, native, property);
        xcb_flush(c);
        return;
    }
    // x, y, width, height of each rectangle; none at all asks for the whole window.
    std::vector<quint32> values;
    if (const auto plates = plateRegion(window)) {
        for (const xcb_rectangle_t& r : deviceRectangles(*plates, window->devicePixelRatioF()))
            values.insert(values.end(), {quint32(r.x), quint32(r.y), r.width, r.height});
    }
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, native, property, XCB_ATOM_CARDINAL, 32,
                        quint32(values.size()), values.data());
    xcb_flush(c);
}

void X11PanelWindows::watchCompositor()
{
    auto* c = x11::connection();
    if (watchingCompositor_ || !c)
        return;
    watchingCompositor_ = true;
    const xcb_query_extension_reply_t* fixes = xcb_get_extension_data(c, &xcb_xfixes_id);
    if (!fixes || !fixes->present)
        return;
    // The toolkit already agreed a version of the extension on its connection.
    fixesFirstEvent_ = fixes->first_event;
    // A compositor announces itself by owning the selection and goes with its owner window.
    xcb_xfixes_select_selection_input(c, x11::root(), x11::atom("_NET_WM_CM_S0"),
                                      XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
    // A compositor's blur comes and goes with its announcement on the root window.
    x11::addPropertyChanges(x11::root());
    installEventFilterOnce();
    xcb_flush(c);
    compositing_ = compositorRuns();
    windowManager_ = hasWindowManager();
    followsCompositor_ = true;
    blurAnnounced_ = rootAnnouncesBlur();
    blurs_ = compositing_ && blurAnnounced_;
}

void X11PanelWindows::compositorOwnerChanged()
{
    const bool now = compositorRuns();
    if (now != compositing_) {
        compositing_ = now;
        for (QWidget* window : windowsWithPlates())
            applyPlateRegion(window);
        emit compositingChanged(now);
    }
    followBlur();
}

void X11PanelWindows::rootPropertyChanged(quint32 atom)
{
    if (atom == x11::atom("_NET_SUPPORTING_WM_CHECK"))
        windowManager_ = hasWindowManager();
    if (atom != x11::atom(blurProperty))
        return;
    blurAnnounced_ = rootAnnouncesBlur();
    followBlur();
}

void X11PanelWindows::followBlur()
{
    const bool now = compositing_ && blurAnnounced_;
    if (now == blurs_)
        return;
    blurs_ = now;
    for (QWidget* window : windows())
        applyBlurRequest(window);
    emit blurChanged(now);
}

void X11PanelWindows::applyAbove(QWidget* window, bool above)
{
    const xcb_window_t native = nativeWindow(window);
    if (native == XCB_NONE || !window->isVisible())
        return;
    const quint32 data[5] = {above ? 1u : 0u, x11::atom("_NET_WM_STATE_ABOVE"), 0, 1, 0};
    x11::sendToWindowManager(native, x11::atom("_NET_WM_STATE"), data);
}

void X11PanelWindows::applyLevel(QWidget* window, int newLevel)
{
    const xcb_window_t native = nativeWindow(window);
    if (native == XCB_NONE)
        return;
    x11::setCardinal(native, x11::atom("_TOLVANE_WINDOW_LEVEL"), quint32(newLevel));
    applyAbove(window, newLevel > 0);
    if (auto* c = x11::connection())
        xcb_flush(c);
}

void X11PanelWindows::raiseNative(const QList<QWidget*>& windows)
{
    auto* c = x11::connection();
    if (!c) {
        for (QWidget* w : windows)
            w->raise();
        return;
    }
    // Followed through the root window's property changes once the compositor is watched.
    const bool managed = followsCompositor_ ? windowManager_ : hasWindowManager();
    for (QWidget* w : windows) {
        const xcb_window_t native = nativeWindow(w);
        if (native == XCB_NONE)
            continue;
        if (managed && !isAboveFullScreen(w)) {
            // Source 2 (a pager) asks the window manager to restack without any
            // focus-stealing judgement.
            const quint32 data[5] = {2, XCB_NONE, XCB_STACK_MODE_ABOVE, 0, 0};
            x11::sendToWindowManager(native, x11::atom("_NET_RESTACK_WINDOW"), data);
        } else {
            const quint32 mode = XCB_STACK_MODE_ABOVE;
            xcb_configure_window(c, native, XCB_CONFIG_WINDOW_STACK_MODE, &mode);
        }
    }
    xcb_flush(c);
}

void X11PanelWindows::takeFocus(QWidget* window)
{
    auto* c = x11::connection();
    const xcb_window_t native = nativeWindow(window);
    if (!c || native == XCB_NONE)
        return;
    // Qt marks a window of ours exposed from its first expose until it is unmapped, which is
    // when the server takes a focus on it.
    if (!window->windowHandle() || !window->windowHandle()->isExposed()) {
        pendingFocus_ = window; // taken once the window is on screen
        // Who has the keyboard now is asked at once and read at the expose: the panel's first
        // frame does not wait for the answers.
        askReturnFocus();
        return;
    }
    // Answers asked for another panel, or before this one went away, are not this focus's.
    if (pendingFocus_ != window)
        dropReturnFocusQuestion();
    pendingFocus_ = nullptr;
    rememberReturnFocus();
    xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, native, XCB_CURRENT_TIME);
    xcb_flush(c);
}

bool X11PanelWindows::ownsInputFocus() const
{
    auto* c = x11::connection();
    if (!c)
        return false;
    auto* focus = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
    const xcb_window_t current = focus ? focus->focus : XCB_NONE;
    std::free(focus);
    return isOwnNative(current);
}

bool X11PanelWindows::holdsInputFocus(const QWidget* window)
{
    auto* c = x11::connection();
    const xcb_window_t native = nativeWindow(window);
    if (!c || native == XCB_NONE)
        return false;
    auto* focus = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
    xcb_window_t current = focus ? focus->focus : XCB_NONE;
    std::free(focus);
    // An inner window of the panel counts as the panel.
    for (int depth = 0; depth < 16 && current != XCB_NONE && current != x11::root(); ++depth) {
        if (current == native)
            return true;
        auto* tree = xcb_query_tree_reply(c, xcb_query_tree(c, current), nullptr);
        if (!tree)
            return false;
        current = tree->parent;
        std::free(tree);
    }
    return false;
}

bool X11PanelWindows::isOwnNative(quint32 window)
{
    if (window == XCB_NONE)
        return false;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->internalWinId() && nativeWindow(widget) == window)
            return true;
    }
    return false;
}

void X11PanelWindows::askReturnFocus()
{
    auto* c = x11::connection();
    if (!c)
        return;
    dropReturnFocusQuestion();
    returnFocusQuestion_ = ReturnFocusQuestion{
        xcb_get_input_focus(c), xcb_get_property(c, 0, x11::root(), x11::atom("_NET_ACTIVE_WINDOW"),
                                                 XCB_ATOM_WINDOW, 0, 1)};
    xcb_flush(c);
}

void X11PanelWindows::dropReturnFocusQuestion()
{
    auto* c = x11::connection();
    if (c && returnFocusQuestion_) {
        xcb_discard_reply(c, returnFocusQuestion_->focus.sequence);
        xcb_discard_reply(c, returnFocusQuestion_->active.sequence);
    }
    returnFocusQuestion_.reset();
}

void X11PanelWindows::rememberReturnFocus()
{
    auto* c = x11::connection();
    if (!c)
        return;
    if (!returnFocusQuestion_)
        askReturnFocus();
    const ReturnFocusQuestion question = *returnFocusQuestion_;
    returnFocusQuestion_.reset();
    auto* focus = xcb_get_input_focus_reply(c, question.focus, nullptr);
    auto* activeReply = xcb_get_property_reply(c, question.active, nullptr);
    const xcb_window_t current = focus ? focus->focus : XCB_NONE;
    xcb_window_t active = XCB_NONE;
    if (activeReply && activeReply->type == XCB_ATOM_WINDOW && activeReply->format == 32 &&
        xcb_get_property_value_length(activeReply) >= 4)
        active = *static_cast<const xcb_window_t*>(xcb_get_property_value(activeReply));
    std::free(focus);
    std::free(activeReply);
    // Moving between our own windows keeps the window the user came from.
    if (current == XCB_NONE || current == XCB_INPUT_FOCUS_POINTER_ROOT || current == x11::root() ||
        isOwnNative(current))
        return;
    returnFocus_ = current;
    // The window manager's idea of the active client, which it gives the keyboard back to.
    returnActive_ = active != XCB_NONE && !isOwnNative(active) ? active : XCB_NONE;
}

void X11PanelWindows::giveBackKey(QWidget* window)
{
    auto* c = x11::connection();
    if (!c || returnFocus_ == XCB_NONE)
        return;
    if (!window || (focused_ != window && pendingFocus_ != window &&
                    QGuiApplication::focusWindow() != window->windowHandle()))
        return;
    if (pendingFocus_ == window)
        pendingFocus_ = nullptr;
    auto* focus = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
    const xcb_window_t current = focus ? focus->focus : XCB_NONE;
    std::free(focus);
    // Another window of ours that is still up keeps the keyboard (the user moved on to it).
    if (current != nativeWindow(window) && isOwnNative(current) && isViewable(current))
        return;
    const xcb_window_t target = returnFocus_;
    const xcb_window_t active = returnActive_;
    returnFocus_ = XCB_NONE;
    returnActive_ = XCB_NONE;
    if (!isViewable(target))
        return;
    const auto supported = x11::cardinals(x11::root(), x11::atom("_NET_SUPPORTED"), XCB_ATOM_ATOM);
    if (active != XCB_NONE && supported && supported->contains(x11::atom("_NET_ACTIVE_WINDOW"))) {
        // Source 2: on the user's behalf, so the window manager neither refuses nor delays it.
        const quint32 data[5] = {2, XCB_CURRENT_TIME, 0, 0, 0};
        x11::sendToWindowManager(active, x11::atom("_NET_ACTIVE_WINDOW"), data);
    }
    // The exact window that had it (a toolkit may focus an inner window of its client).
    xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, target, XCB_CURRENT_TIME);
    xcb_flush(c);
}

void X11PanelWindows::requestKey(QWidget* window, bool userAction)
{
    if (!window)
        return;
    if (!x11::connection()) {
        if (!isKey(window))
            window->activateWindow();
        return;
    }
    // The toolkit goes on naming a window that lost the focus as the focus window for a while
    // (it waits for the focus to come to another window of ours), so a panel hidden and shown
    // again at once still looks as if it held the keyboard it gave away: only the server's own
    // answer says it needs nothing.
    if (isKey(window) && holdsInputFocus(window))
        return;
    // Only the user's own act (opening the panel, a click or key in it), or a focus we already
    // hold, hands it the keyboard: a panel that shows by itself never takes it. (The server is
    // asked too, for the toolkit's focus window may be one that has already lost it.)
    if (!userAction && (!QGuiApplication::focusWindow() || !ownsInputFocus()))
        return;
    takeFocus(window);
}

bool X11PanelWindows::isKey(const QWidget* window) const
{
    return window && window->windowHandle() &&
           QGuiApplication::focusWindow() == window->windowHandle();
}

// Hands the VisibilityNotify events of our panels' windows, the root window's property changes
// and the compositor selection's changes of owner to the panel windows.
class X11PanelWindows::VisibilityFilter final : public QAbstractNativeEventFilter {
public:
    explicit VisibilityFilter(X11PanelWindows& owner) : owner_(owner) {}
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        auto* event = static_cast<xcb_generic_event_t*>(message);
        const quint8 kind = event->response_type & 0x7f;
        // What the window manager does with our windows as it lets go of them, or takes them.
        if (kind == XCB_UNMAP_NOTIFY || kind == XCB_MAP_NOTIFY || kind == XCB_REPARENT_NOTIFY) {
            // The three events start alike: the window told of, then the window itself.
            auto* structure = reinterpret_cast<xcb_unmap_notify_event_t*>(event);
            if (structure->event == structure->window && isOwnNative(structure->window))
                QMetaObject::invokeMethod(
                    &owner_,
                    [owner = &owner_, window = structure->window,
                     unmapped = kind == XCB_UNMAP_NOTIFY] {
                        owner->windowNotified(window, unmapped);
                    },
                    Qt::QueuedConnection);
            return false;
        }
        if (kind == XCB_PROPERTY_NOTIFY && !owner_.releasing_.isEmpty()) {
            auto* property = reinterpret_cast<xcb_property_notify_event_t*>(event);
            const bool released = (property->atom == x11::atom("WM_STATE") &&
                                   owner_.releasing_.contains(property->window)) ||
                                  (property->window == x11::root() &&
                                   property->atom == x11::atom("_NET_CLIENT_LIST"));
            if (released)
                QMetaObject::invokeMethod(
                    &owner_, [owner = &owner_] { owner->followReleases(); }, Qt::QueuedConnection);
        }
        if (kind == XCB_VISIBILITY_NOTIFY) {
            auto* visibility = reinterpret_cast<xcb_visibility_notify_event_t*>(event);
            owner_.visibilityNotified(visibility->window, visibility->state);
        } else if (kind == XCB_PROPERTY_NOTIFY) {
            auto* property = reinterpret_cast<xcb_property_notify_event_t*>(event);
            if (property->window == x11::root())
                QMetaObject::invokeMethod(
                    &owner_,
                    [owner = &owner_, atom = property->atom] { owner->rootPropertyChanged(atom); },
                    Qt::QueuedConnection);
        } else if (owner_.fixesFirstEvent_ != 0 &&
                   (event->response_type & 0x7f) ==
                       quint8(owner_.fixesFirstEvent_ + XCB_XFIXES_SELECTION_NOTIFY)) {
            auto* notify = reinterpret_cast<xcb_xfixes_selection_notify_event_t*>(event);
            if (notify->selection == x11::atom("_NET_WM_CM_S0"))
                QMetaObject::invokeMethod(
                    &owner_, [owner = &owner_] { owner->compositorOwnerChanged(); },
                    Qt::QueuedConnection);
        }
        return false;
    }

private:
    X11PanelWindows& owner_;
};

X11PanelWindows::~X11PanelWindows()
{
    // The filter reports to this object: it must not outlive it.
    if (visibilityFilter_ && qApp)
        qApp->removeNativeEventFilter(visibilityFilter_);
    delete visibilityFilter_;
}

void X11PanelWindows::installEventFilterOnce()
{
    if (!visibilityFilter_ && qApp) {
        visibilityFilter_ = new VisibilityFilter(*this);
        qApp->installNativeEventFilter(visibilityFilter_);
    }
}

void X11PanelWindows::watchVisibility(QWidget* window)
{
    auto* c = x11::connection();
    const xcb_window_t native = nativeWindow(window);
    if (!c || native == XCB_NONE)
        return;
    installEventFilterOnce();
    // Added to the events Qt already selects on the window.
    auto* attributes =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, native), nullptr);
    if (!attributes)
        return;
    const quint32 mask = attributes->your_event_mask | XCB_EVENT_MASK_VISIBILITY_CHANGE;
    std::free(attributes);
    xcb_change_window_attributes(c, native, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);
}

void X11PanelWindows::visibilityNotified(quint32 window, quint8 visibilityState)
{
    visibility_.insert(window, visibilityState);
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (nativeWindow(widget) == window && state(widget)) {
            emit occlusionChanged(widget);
            return;
        }
    }
}

bool X11PanelWindows::isPartlyVisible(const QWidget* window) const
{
    if (!window || !window->isVisible())
        return false;
    const xcb_window_t native = nativeWindow(window);
    if (!x11::connection() || native == XCB_NONE)
        return true;
    if (!isViewable(native))
        return false;
    const auto current = x11::currentDesktop();
    const auto desktop = x11::cardinal(native, x11::atom("_NET_WM_DESKTOP"), XCB_ATOM_CARDINAL);
    if (current && desktop && *desktop != 0xFFFFFFFFu && *desktop != *current)
        return false;
    // A compositor draws every mapped window itself: covered or not, it counts as seen.
    if (isCompositing())
        return true;
    const auto it = visibility_.constFind(native);
    return it == visibility_.constEnd() || it.value() != XCB_VISIBILITY_FULLY_OBSCURED;
}

} // namespace Platform::linux_backend
