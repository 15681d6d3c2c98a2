#include "Onboarding/DemoPointer.h"

#include <QPainter>

DemoPointer::DemoPointer(bool pressed, QWidget* parent) : QWidget(parent), pressed_(pressed)
{
    setFixedSize(side, side);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void DemoPointer::setPressed(bool pressed)
{
    if (pressed_ == pressed)
        return;
    pressed_ = pressed;
    update();
}

QPainterPath DemoPointer::arrow()
{
    QPainterPath path;
    path.moveTo(0, 0);
    path.lineTo(0, 15.5);
    path.lineTo(3.8, 11.9);
    path.lineTo(6.6, 18);
    path.lineTo(9.0, 17);
    path.lineTo(6.3, 11.1);
    path.lineTo(11.4, 11.1);
    path.closeSubpath();
    return path;
}

void DemoPointer::paint(QPainter& painter, QPointF centre, bool pressed)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(centre);
    const double scale = pressed ? pressedScale : 1.0;
    painter.scale(scale, scale);
    // The arrow's box is about 11 × 18 pt; centre it.
    painter.translate(-6, -9);
    const QPainterPath path = arrow();
    painter.setPen(QPen(QColor(0, 0, 0, 60), 3.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(path.translated(0, 1));
    painter.setPen(QPen(Qt::white, 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::black);
    painter.drawPath(path);
    painter.setPen(Qt::NoPen);
    painter.drawPath(path);
    painter.restore();
}

void DemoPointer::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    paint(p, QPointF(width() / 2.0, height() / 2.0), pressed_);
}
