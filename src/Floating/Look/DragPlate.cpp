#include "Floating/Look/DragPlate.h"

#include "Floating/Look/FloatingShape.h"

#include <QMouseEvent>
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
        QWidget* window = handle()->window();
        // The window manager moves the window itself where it can (X11's interactive move);
        // elsewhere, and on the offscreen platform, the drag is followed here.
        if (window->windowHandle() && window->windowHandle()->startSystemMove())
            return true;
        following_ = true;
        pressGlobal_ = mouse->globalPosition().toPoint();
        windowStart_ = window->pos();
        return true;
    }
    case QEvent::MouseMove:
        if (following_) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            handle()->window()->move(windowStart_ + mouse->globalPosition().toPoint() -
                                     pressGlobal_);
            return true;
        }
        return false;
    case QEvent::MouseButtonRelease:
        if (following_) {
            following_ = false;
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
