#include "Floating/Look/FadingOverlay.h"

#include "Floating/Look/Motion.h"

#include <QEvent>
#include <QPainter>

#include <algorithm>

FadingOverlay::FadingOverlay(QWidget* parent, const QString& name, Paint paint, double response,
                             double damping)
    : QWidget(parent), paint_(std::move(paint))
{
    setObjectName(name);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(parent->rect());
    parent->installEventFilter(this);
    opacity_ = new MotionValue(
        1,
        [this](double value) {
            shown_ = std::clamp(value, 0.0, 1.0);
            update();
        },
        this);
    connect(opacity_, &MotionValue::settled, this, [this] {
        hide();
        deleteLater();
    });
    raise();
    show();
    // Below nothing the old look is as gone as at nothing, and nearly so a little before: the
    // fade ends where the spring has first come that near, not after the swing past nothing
    // that no one could see.
    // Its time counts from the change: the new look is often built in the same turn of the
    // event loop, after this, and the fade would otherwise begin only once it is.
    opacity_->countFromRequest();
    opacity_->springOnto(0, response, damping, unseenShare);
}

bool FadingOverlay::isMoving() const
{
    return opacity_->isMoving();
}

bool FadingOverlay::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parent() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    if (watched == parent() && event->type() == QEvent::ChildAdded)
        QMetaObject::invokeMethod(this, &QWidget::raise, Qt::QueuedConnection);
    return false;
}

void FadingOverlay::paintEvent(QPaintEvent*)
{
    if (shown_ <= 0)
        return;
    QPainter p(this);
    p.setOpacity(shown_);
    paint_(p, *this);
}
