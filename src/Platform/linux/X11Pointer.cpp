#include "Platform/linux/X11Pointer.h"

#include "Platform/linux/X11Connection.h"

#include <QEvent>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <cstdlib>

// Xlib defines macros (None, Bool, Status) that clash with Qt, so it comes last.
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

namespace Platform::linux_backend {

namespace {

constexpr int frameMilliseconds = 1000 / 60;
// How soon a pointer that a program warped (no device moved it) is noticed.
constexpr int warpCheckMilliseconds = 500;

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

} // namespace

X11Pointer::X11Pointer()
{
    frameTimer_ = new QTimer(this);
    frameTimer_->setSingleShot(true);
    frameTimer_->setTimerType(Qt::PreciseTimer);
    frameTimer_->setInterval(frameMilliseconds);
    connect(frameTimer_, &QTimer::timeout, this, &X11Pointer::frame);
}

X11Pointer::~X11Pointer()
{
    if (filtering_ && qApp)
        qApp->removeEventFilter(this);
    stopRawEvents();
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
    if (!x11::connection())
        return QGuiApplication::mouseButtons();
    // The monitors a frame calls ask again what the frame has just read.
    if (dispatching_ && last_)
        return last_->buttons;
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
    } else if (rawDisplay_ || startRawEvents() || x11::connection()) {
        // Raw events tell of every device move; a warped pointer (moved by a program) sends
        // none, so a slow look catches those. Without XInput 2 the look runs every frame.
        if (!pollTimer_) {
            pollTimer_ = new QTimer(this);
            pollTimer_->setTimerType(Qt::CoarseTimer);
            connect(pollTimer_, &QTimer::timeout, this, &X11Pointer::poll);
        }
        pollTimer_->setInterval(rawDisplay_ ? warpCheckMilliseconds : frameMilliseconds);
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
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb"))
        return false;
    auto* d = static_cast<Display*>(x11::openRawEventDisplay(
        x11::displayName(), {XI_RawMotion, XI_RawButtonPress, XI_RawButtonRelease}, &xiOpcode_));
    if (!d)
        return false;
    rawDisplay_ = d;
    notifier_ = new QSocketNotifier(ConnectionNumber(d), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &X11Pointer::readRawEvents);
    return true;
}

void X11Pointer::stopRawEvents()
{
    if (!rawDisplay_)
        return;
    delete notifier_;
    XCloseDisplay(display(rawDisplay_));
    rawDisplay_ = nullptr;
}

bool X11Pointer::drainRawEvents()
{
    Display* d = display(rawDisplay_);
    if (!d)
        return false;
    bool seen = false;
    while (XPending(d) > 0) {
        XEvent event;
        XNextEvent(d, &event);
        if (event.xcookie.type == GenericEvent && event.xcookie.extension == xiOpcode_)
            seen = true;
    }
    return seen;
}

void X11Pointer::readRawEvents()
{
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
    const bool moving = notifier_ && !notifier_->isEnabled();
    if (drainRawEvents())
        globalPending_ = true;
    const bool global = globalPending_;
    const bool local = localPending_;
    globalPending_ = localPending_ = false;
    if (!global && !local) {
        if (notifier_)
            notifier_->setEnabled(true);
        return;
    }
    const auto now = sample();
    // A press or release without a move counts too: capture may flip once it ends.
    const bool changed =
        !now || !last_ || last_->position != now->position || last_->buttons != now->buttons;
    last_ = now;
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
    if (moving && notifier_)
        requestFrame();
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
        requestFrame();
    }
    return QObject::eventFilter(watched, event);
}

} // namespace Platform::linux_backend
