#include "Floating/Look/DragPlate.h"

#include "Floating/Look/FloatingShape.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QStyleHints>
#include <QWindow>

FloatingWindowDrag::FloatingWindowDrag(QWidget* handle, std::function<bool(const QPoint&)> accepts)
    : QObject(handle), accepts_(std::move(accepts))
{
    handle->installEventFilter(this);
}

bool FloatingWindowDrag::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != handle())
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        if (accepts_ && !accepts_(mouse->position().toPoint()))
            return false;
        pressed_ = true;
        pressGlobal_ = mouse->globalPosition().toPoint();
        windowStart_ = handle()->window()->pos();
        return true;
    }
    case QEvent::MouseMove: {
        if (!pressed_)
            return false;
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint offset = mouse->globalPosition().toPoint() - pressGlobal_;
        QWidget* window = handle()->window();
        if (!following_) {
            // A click is not a drag. The window manager's move starts only once the pointer
            // travels with the button held: started at the press, a release that reaches the
            // window manager before it takes the pointer leaves the window following the
            // pointer until the next click.
            if (offset.manhattanLength() < QGuiApplication::styleHints()->startDragDistance())
                return true;
            // The window manager moves the window itself where it can (X11's interactive
            // move); elsewhere, and on the offscreen platform, the drag is followed here.
            if (window->windowHandle() && window->windowHandle()->startSystemMove()) {
                pressed_ = false;
                return true;
            }
            following_ = true;
        }
        window->move(windowStart_ + offset);
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (pressed_) {
            pressed_ = following_ = false;
            return true;
        }
        return false;
    default:
        return false;
    }
}

DragPlate::DragPlate(QWidget* parent) : QWidget(parent)
{
    // Qt hands presses to a widget whatever it paints, so the plate needs no near-invisible
    // fill to be found.
    setAttribute(Qt::WA_NoSystemBackground);
    new FloatingWindowDrag(this);
}

FloatingWindowDrag* floatingTitleCapsuleDrag(QWidget* capsule)
{
    return new FloatingWindowDrag(capsule, [capsule](const QPoint& point) {
        return FloatingShape::capsule().path(QRectF(capsule->rect())).contains(QPointF(point));
    });
}
