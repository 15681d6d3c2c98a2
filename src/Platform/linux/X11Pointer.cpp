#include "Platform/linux/X11Pointer.h"

#include "Platform/linux/X11Connection.h"

#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QTimer>

#include <cstdlib>

namespace Platform::linux_backend {

X11Pointer::~X11Pointer()
{
    if (filtering_ && qApp)
        qApp->removeEventFilter(this);
}

std::optional<X11Pointer::Sample> X11Pointer::sample() const
{
    auto* c = x11::connection();
    if (!c)
        return std::nullopt;
    auto* reply = xcb_query_pointer_reply(c, xcb_query_pointer(c, x11::root()), nullptr);
    if (!reply)
        return std::nullopt;
    Sample s{QPointF(reply->root_x, reply->root_y)};
    std::free(reply);
    return s;
}

Qt::MouseButtons X11Pointer::pressedButtons() const
{
    auto* c = x11::connection();
    if (!c)
        return QGuiApplication::mouseButtons();
    auto* reply = xcb_query_pointer_reply(c, xcb_query_pointer(c, x11::root()), nullptr);
    if (!reply)
        return Qt::NoButton;
    Qt::MouseButtons buttons;
    if (reply->mask & XCB_KEY_BUT_MASK_BUTTON_1)
        buttons |= Qt::LeftButton;
    if (reply->mask & XCB_KEY_BUT_MASK_BUTTON_2)
        buttons |= Qt::MiddleButton;
    if (reply->mask & XCB_KEY_BUT_MASK_BUTTON_3)
        buttons |= Qt::RightButton;
    std::free(reply);
    return buttons;
}

int X11Pointer::addGlobalMoveMonitor(MoveHandler handler)
{
    global_[next_] = std::move(handler);
    if (!timer_) {
        timer_ = new QTimer(this);
        timer_->setTimerType(Qt::PreciseTimer);
        timer_->setInterval(1000 / 60);
        connect(timer_, &QTimer::timeout, this, &X11Pointer::poll);
    }
    last_ = sample();
    timer_->start();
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
    if (timer_ && global_.empty())
        timer_->stop();
    const bool wantFilter = !local_.empty() && qApp;
    if (wantFilter && !filtering_)
        qApp->installEventFilter(this);
    else if (!wantFilter && filtering_ && qApp)
        qApp->removeEventFilter(this);
    filtering_ = wantFilter;
}

void X11Pointer::poll()
{
    const auto now = sample();
    if (!now) {
        // Without X the pointer is only seen in our own windows, by the local monitor.
        return;
    }
    const bool moved = !last_ || last_->position != now->position;
    last_ = now;
    if (!moved)
        return;
    const auto handlers = global_;
    for (const auto& [token, handler] : handlers)
        handler();
}

bool X11Pointer::eventFilter(QObject* watched, QEvent* event)
{
    // Every mouse move reaches the app once through its window, so only windows are counted.
    if (event->type() == QEvent::MouseMove && watched && watched->isWindowType()) {
        const auto handlers = local_;
        for (const auto& [token, handler] : handlers)
            handler();
    }
    return QObject::eventFilter(watched, event);
}

} // namespace Platform::linux_backend
