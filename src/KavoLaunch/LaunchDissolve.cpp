#include "KavoLaunch/LaunchDissolve.h"

#include "Floating/Look/Motion.h"

#include <QEvent>
#include <QPainter>

#include <algorithm>

LaunchDissolve::LaunchDissolve(QWidget* parent, const QString& name, QPixmap picture,
                               FloatingCollectionEdge edge, double response, double damping)
    : QWidget(parent), picture_(std::move(picture)), edge_(edge)
{
    setObjectName(name);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(parent->rect());
    parent->installEventFilter(this);
    // The value is what the spring has still to cover; the old look's opacity follows it.
    spring_ = new MotionValue(
        1,
        [this](double left) {
            const double shown = opacityFor(left);
            if (shown == shown_)
                return;
            shown_ = shown;
            update();
        },
        this);
    connect(spring_, &MotionValue::settled, this, [this] {
        hide();
        deleteLater();
    });
    raise();
    show();
    // Its time counts from the change: the new look is built in the same turn of the event
    // loop, after this, and the dissolve would otherwise begin only once it is, and end later.
    spring_->countFromRequest();
    spring_->springOnto(0, response, damping, endShare);
}

double LaunchDissolve::opacityFor(double left)
{
    return std::clamp((left - endShare) / (1 - endShare), 0.0, 1.0);
}

bool LaunchDissolve::isMoving() const
{
    return spring_->isMoving();
}

bool LaunchDissolve::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parent() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    if (watched == parent() && event->type() == QEvent::ChildAdded)
        QMetaObject::invokeMethod(this, &QWidget::raise, Qt::QueuedConnection);
    return false;
}

void LaunchDissolve::paintEvent(QPaintEvent*)
{
    if (shown_ <= 0)
        return;
    QPainter p(this);
    p.setOpacity(shown_);
    const QSizeF size = QSizeF(picture_.size()) / picture_.devicePixelRatio();
    double x = (width() - size.width()) / 2;
    double y = (height() - size.height()) / 2;
    switch (edge_) {
    case FloatingCollectionEdge::top:
        y = 0;
        break;
    case FloatingCollectionEdge::bottom:
        y = height() - size.height();
        break;
    case FloatingCollectionEdge::left:
        x = 0;
        break;
    case FloatingCollectionEdge::right:
        x = width() - size.width();
        break;
    }
    p.drawPixmap(QPointF(x, y), picture_);
}
