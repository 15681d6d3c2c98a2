#include "Platform/linux/x11/X11Pointer.h"

#include "Platform/linux/x11/X11Connection.h"
#include "Platform/linux/x11/X11ConnectionLoss.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QSocketNotifier>
#include <QTimer>
#include <QWindow>

#include <cmath>
#include <cstdlib>

// Xlib defines macros (None, Bool, Status) that clash with Qt, so it comes last.
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/XTest.h>

namespace Platform::linux_backend {

namespace {

constexpr int frameMilliseconds = 1000 / 60;
// Away from every window of ours a move changes nothing the monitors look after (a panel's
// capture of the pointer over its plate): there the frames come ten times a second, and the
// margin is wide enough that a hand moving toward a panel is at the full rate before it
// gets there.
constexpr int farFrameMilliseconds = 100;
constexpr int nearMargin = 160;

// Whether a root position (X pixels) is within the margin of one of our shown windows.
bool nearOwnWindow(const QPointF& position)
{
    for (const QWindow* window : QGuiApplication::topLevelWindows()) {
        if (!window->isVisible())
            continue;
        const qreal ratio = window->devicePixelRatio();
        const QRectF frame(QPointF(window->geometry().topLeft()) * ratio,
                           QSizeF(window->geometry().size()) * ratio);
        if (frame.adjusted(-nearMargin, -nearMargin, nearMargin, nearMargin).contains(position))
            return true;
    }
    return false;
}

// Deeper than any toolkit nests its windows; below this the window at this depth is followed.
constexpr int deepestNesting = 16;

XErrorHandler previousErrorHandler = nullptr;
Display* quietDisplay = nullptr;

// A followed window may be gone by the time the selection reaches the server: errors on the
// pointer's own connection are expected and dropped, any other goes to the handler before.
int dropOwnErrors(Display* d, XErrorEvent* error)
{
    if (d == quietDisplay)
        return 0;
    return previousErrorHandler ? previousErrorHandler(d, error) : 0;
}

Display* display(void* p)
{
    return static_cast<Display*>(p);
}

Qt::MouseButtons buttonsOf(uint16_t mask)
{
    Qt::MouseButtons buttons;
    if (mask & XCB_KEY_BUT_MASK_BUTTON_1)
        buttons |= Qt::LeftButton;
    if (mask & XCB_KEY_BUT_MASK_BUTTON_2)
        buttons |= Qt::MiddleButton;
    if (mask & XCB_KEY_BUT_MASK_BUTTON_3)
        buttons |= Qt::RightButton;
    return buttons;
}

Qt::MouseButtons buttonsOf(const XIButtonState& state)
{
    Qt::MouseButtons buttons;
    const auto has = [&](int button) {
        return button < state.mask_len * 8 && XIMaskIsSet(state.mask, button);
    };
    if (has(1))
        buttons |= Qt::LeftButton;
    if (has(2))
        buttons |= Qt::MiddleButton;
    if (has(3))
        buttons |= Qt::RightButton;
    return buttons;
}

} // namespace

X11Pointer::X11Pointer()
{
    frameTimer_ = new QTimer(this);
    // It repeats while the pointer moves, and stops at the first frame that finds nothing.
    frameTimer_->setTimerType(Qt::PreciseTimer);
    frameTimer_->setInterval(frameMilliseconds);
    connect(frameTimer_, &QTimer::timeout, this, &X11Pointer::frame);
    // The connection is made once the app runs and kept, quiet, from then on: made at the
    // first monitor, it would hold up the opening of the first panel by several round trips.
    QTimer::singleShot(0, this, [this] { openRawDisplay(); });
}

X11Pointer::~X11Pointer()
{
    if (filtering_ && qApp)
        qApp->removeEventFilter(this);
    stopRawEvents();
    if (rawDisplay_) {
        if (quietDisplay == rawDisplay_)
            quietDisplay = nullptr;
        XCloseDisplay(display(rawDisplay_));
    }
    if (motionDisplay_)
        XCloseDisplay(display(motionDisplay_));
}

bool X11Pointer::moveTo(ScreenPoint point)
{
    if (!motionTried_) {
        motionTried_ = true;
        if (qGuiApp && QGuiApplication::platformName() == QLatin1String("xcb")) {
            const QByteArray name = x11::displayName();
            auto* d = static_cast<Display*>(x11::openDisplay(name));
            int event = 0;
            int error = 0;
            int major = 0;
            int minor = 0;
            if (d && XTestQueryExtension(d, &event, &error, &major, &minor))
                motionDisplay_ = d;
            else if (d)
                XCloseDisplay(d);
        }
    }
    Display* d = display(motionDisplay_);
    auto* primary = QGuiApplication::primaryScreen();
    if (!d || !primary)
        return false;
    // The y-up point in Qt's space, then in the X pixels of the screen it lies on.
    const QPointF global = ScreenSpace::toQt(point, primary->geometry());
    const QScreen* screen = QGuiApplication::screenAt(global.toPoint());
    const qreal ratio = screen ? screen->devicePixelRatio() : primary->devicePixelRatio();
    const QPointF pixels = global * ratio;
    XTestFakeMotionEvent(d, -1, static_cast<int>(std::lround(pixels.x())),
                         static_cast<int>(std::lround(pixels.y())), CurrentTime);
    // Done by the server before the caller looks at what is under the pointer.
    XSync(d, False);
    return true;
}

std::optional<X11Pointer::Sample> X11Pointer::sample() const
{
    if (Display* d = display(rawDisplay_)) {
        // On our own connection, so Qt's event thread is not woken by the reply.
        Window rootReturn = 0;
        Window child = 0;
        int rootX = 0;
        int rootY = 0;
        int x = 0;
        int y = 0;
        unsigned int mask = 0;
        const bool ok = XQueryPointer(d, DefaultRootWindow(d), &rootReturn, &child, &rootX, &rootY,
                                      &x, &y, &mask);
        // Events read along with the reply wait in Xlib's queue, where the socket notifier
        // cannot see them.
        if (XQLength(d) > 0)
            QMetaObject::invokeMethod(const_cast<X11Pointer*>(this), &X11Pointer::readRawEvents,
                                      Qt::QueuedConnection);
        if (!ok)
            return std::nullopt;
        return Sample{QPointF(rootX, rootY), buttonsOf(static_cast<uint16_t>(mask))};
    }
    auto* c = x11::connection();
    if (!c)
        return std::nullopt;
    auto* reply = xcb_query_pointer_reply(c, xcb_query_pointer(c, x11::root()), nullptr);
    if (!reply)
        return std::nullopt;
    Sample s{QPointF(reply->root_x, reply->root_y), buttonsOf(reply->mask)};
    std::free(reply);
    return s;
}

Qt::MouseButtons X11Pointer::pressedButtons() const
{
    // The monitors a frame calls ask again what the frame has just read.
    if (dispatching_ && last_)
        return last_->buttons;
    if (!x11::connection())
        return QGuiApplication::mouseButtons();
    const auto now = sample();
    return now ? now->buttons : Qt::NoButton;
}

int X11Pointer::addGlobalMoveMonitor(MoveHandler handler)
{
    global_[next_] = std::move(handler);
    last_ = sample();
    update();
    return next_++;
}

int X11Pointer::addLocalMoveMonitor(MoveHandler handler)
{
    local_[next_] = std::move(handler);
    update();
    return next_++;
}

void X11Pointer::removeMonitor(int token)
{
    global_.erase(token);
    local_.erase(token);
    update();
}

void X11Pointer::update()
{
    if (global_.empty()) {
        stopRawEvents();
        if (pollTimer_)
            pollTimer_->stop();
    } else if (listening_ || startRawEvents()) {
        // The events tell of every move, warps included: nothing needs to look.
        if (pollTimer_)
            pollTimer_->stop();
    } else if (x11::connection()) {
        // Without XInput 2 nothing tells of a move: the look runs every frame.
        if (!pollTimer_) {
            pollTimer_ = new QTimer(this);
            pollTimer_->setTimerType(Qt::CoarseTimer);
            pollTimer_->setInterval(frameMilliseconds);
            connect(pollTimer_, &QTimer::timeout, this, &X11Pointer::poll);
        }
        if (!pollTimer_->isActive())
            pollTimer_->start();
    }
    if (global_.empty() && local_.empty()) {
        frameTimer_->stop();
        globalPending_ = localPending_ = false;
    }
    const bool wantFilter = !local_.empty() && qApp;
    if (wantFilter && !filtering_)
        qApp->installEventFilter(this);
    else if (!wantFilter && filtering_ && qApp)
        qApp->removeEventFilter(this);
    filtering_ = wantFilter;
}

bool X11Pointer::startRawEvents()
{
    if (!rawDisplay_ && !openRawDisplay())
        return false;
    x11::selectRawEvents(rawDisplay_, {XI_RawMotion, XI_RawButtonPress, XI_RawButtonRelease});
    listening_ = true;
    notifier_->setEnabled(true);
    follow();
    return true;
}

bool X11Pointer::openRawDisplay()
{
    if (rawDisplay_)
        return true;
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb"))
        return false;
    auto* d = static_cast<Display*>(x11::openRawEventDisplay(x11::displayName(), {}, &xiOpcode_));
    if (!d)
        return false;
    static const bool handlerInstalled = [] {
        previousErrorHandler = XSetErrorHandler(dropOwnErrors);
        return true;
    }();
    Q_UNUSED(handlerInstalled);
    quietDisplay = d;
    rawDisplay_ = d;
    notifier_ = new QSocketNotifier(ConnectionNumber(d), QSocketNotifier::Read, this);
    notifier_->setEnabled(false);
    connect(notifier_, &QSocketNotifier::activated, this, &X11Pointer::readRawEvents);
    return true;
}

void X11Pointer::selectOn(unsigned long window, bool followed)
{
    Display* d = display(rawDisplay_);
    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    // A selection replaces this connection's earlier one on the same window: the root keeps
    // its raw events.
    if (window == DefaultRootWindow(d)) {
        XISetMask(bits, XI_RawMotion);
        XISetMask(bits, XI_RawButtonPress);
        XISetMask(bits, XI_RawButtonRelease);
    }
    if (followed) {
        XISetMask(bits, XI_Motion);
        XISetMask(bits, XI_Enter);
        XISetMask(bits, XI_Leave);
    }
    XIEventMask mask{XIAllMasterDevices, static_cast<int>(sizeof bits), bits};
    XISelectEvents(d, window, &mask, 1);
}

std::optional<X11Pointer::Sample> X11Pointer::follow()
{
    Display* d = display(rawDisplay_);
    if (!d)
        return std::nullopt;
    refollow_ = false;
    std::optional<Sample> where;
    const auto look = [&](Window from) -> Window {
        Window rootReturn = 0;
        Window child = 0;
        int rootX = 0;
        int rootY = 0;
        int x = 0;
        int y = 0;
        unsigned int mask = 0;
        if (!XQueryPointer(d, from, &rootReturn, &child, &rootX, &rootY, &x, &y, &mask))
            return 0; // on another screen
        where = Sample{QPointF(rootX, rootY), buttonsOf(static_cast<uint16_t>(mask))};
        return child;
    };
    Window window = DefaultRootWindow(d);
    for (int depth = 0; depth < deepestNesting; ++depth) {
        const Window child = look(window);
        if (!child)
            break;
        window = child;
    }
    if (window != followed_) {
        if (followed_)
            selectOn(followed_, false);
        selectOn(window, true);
        followed_ = window;
        // A crossing between the look and the selection went unheard: a pointer that is no
        // longer where it was looked for is followed again.
        const auto before = where;
        look(DefaultRootWindow(d));
        if (!before || !where || before->position != where->position) {
            refollow_ = true;
            requestFrame();
        }
    }
    if (XQLength(d) > 0)
        QMetaObject::invokeMethod(this, &X11Pointer::readRawEvents, Qt::QueuedConnection);
    return where;
}

void X11Pointer::stopRawEvents()
{
    if (!listening_)
        return;
    listening_ = false;
    notifier_->setEnabled(false);
    // Quiet, not closed: with nothing selected the server sends the connection nothing, and
    // the next listening needs no new one.
    Display* d = display(rawDisplay_);
    XIEventMask none{XIAllMasterDevices, 0, nullptr};
    XISelectEvents(d, DefaultRootWindow(d), &none, 1);
    if (followed_ && followed_ != DefaultRootWindow(d))
        XISelectEvents(d, followed_, &none, 1);
    // Whatever came before the server heard that is dropped with the queue.
    XSync(d, True);
    followed_ = 0;
    refollow_ = false;
    moved_.reset();
    rawSinceMotion_ = false;
}

bool X11Pointer::drainRawEvents()
{
    Display* d = display(rawDisplay_);
    if (!d || !listening_)
        return false;
    bool seen = false;
    while (XPending(d) > 0) {
        XEvent event;
        XNextEvent(d, &event);
        if (event.xcookie.type != GenericEvent || event.xcookie.extension != xiOpcode_)
            continue;
        seen = true;
        if (!XGetEventData(d, &event.xcookie)) {
            rawSinceMotion_ = true;
            continue;
        }
        switch (event.xcookie.evtype) {
        case XI_Motion: {
            const auto* motion = static_cast<const XIDeviceEvent*>(event.xcookie.data);
            moved_ = Sample{QPointF(std::floor(motion->root_x), std::floor(motion->root_y)),
                            buttonsOf(motion->buttons)};
            rawSinceMotion_ = false;
            break;
        }
        case XI_Enter:
        case XI_Leave:
            refollow_ = true;
            break;
        default:
            rawSinceMotion_ = true;
            break;
        }
        XFreeEventData(d, &event.xcookie);
    }
    return seen;
}

void X11Pointer::readRawEvents()
{
    // A closed socket stays readable: once the server is gone there is nothing left to read.
    if (x11::isConnectionLost()) {
        if (notifier_)
            notifier_->setEnabled(false);
        return;
    }
    if (!drainRawEvents())
        return;
    globalPending_ = true;
    // A fast device reports far more often than the display shows: from here on the frames
    // read the events, so they wake nothing in between.
    if (notifier_)
        notifier_->setEnabled(false);
    requestFrame();
}

void X11Pointer::requestFrame()
{
    if (!frameTimer_->isActive())
        frameTimer_->start();
}

void X11Pointer::frame()
{
    // While the pointer moves the raw events wait in the socket and each frame reads what
    // came since the last; a frame that finds nothing new hands the waiting back to the
    // socket notifier.
    const bool moving = listening_ && notifier_ && !notifier_->isEnabled();
    if (drainRawEvents())
        globalPending_ = true;
    const bool global = globalPending_;
    const bool local = localPending_;
    globalPending_ = localPending_ = false;
    if (!global && !local) {
        frameTimer_->stop();
        if (notifier_ && listening_)
            notifier_->setEnabled(true);
        return;
    }
    std::optional<Sample> now;
    if (!listening_ || !global) {
        now = sample();
    } else if (refollow_ || (rawSinceMotion_ && !moved_)) {
        // Crossed into another window, or a device moved where the followed window heard
        // nothing of it: the pointer is somewhere else now.
        now = follow();
    } else if (moved_ && !rawSinceMotion_) {
        now = moved_; // the motion event said where: no round trip
    } else {
        now = sample(); // a press or release after the last motion
    }
    moved_.reset();
    rawSinceMotion_ = false;
    // A press or release without a move counts too: capture may flip once it ends.
    const bool changed =
        !now || !last_ || last_->position != now->position || last_->buttons != now->buttons;
    last_ = now;
    if (listening_)
        frameTimer_->setInterval(!now || nearOwnWindow(now->position) ? frameMilliseconds
                                                                      : farFrameMilliseconds);
    dispatching_ = true;
    if (global && changed) {
        const auto handlers = global_;
        for (const auto& [token, handler] : handlers)
            handler();
    }
    if (local) {
        const auto handlers = local_;
        for (const auto& [token, handler] : handlers)
            handler();
    }
    dispatching_ = false;
    if (!(moving && notifier_) && !globalPending_ && !localPending_)
        frameTimer_->stop();
}

std::optional<QPointF> X11Pointer::positionInFrame() const
{
    if (!dispatching_ || !last_)
        return std::nullopt;
    return last_->position;
}

void X11Pointer::poll()
{
    globalPending_ = true;
    frame();
}

bool X11Pointer::eventFilter(QObject* watched, QEvent* event)
{
    // Every mouse move reaches the app once through its window, so only windows are counted.
    if (event->type() == QEvent::MouseMove && watched && watched->isWindowType()) {
        localPending_ = true;
        frameTimer_->setInterval(frameMilliseconds); // over a window of ours
        requestFrame();
    }
    return QObject::eventFilter(watched, event);
}

} // namespace Platform::linux_backend
