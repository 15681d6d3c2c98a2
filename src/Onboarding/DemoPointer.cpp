#include "Onboarding/DemoPointer.h"

#include <QPainter>

#include <cmath>
#include <map>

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

namespace {
// The pointer as drawn at one scale and pixel ratio, kept: its holders draw it on every frame
// of a glide, and its antialiased outline would be filled afresh each time.
const QPixmap& drawnPointer(bool pressed, qreal ratio)
{
    static std::map<std::pair<bool, int>, QPixmap> cache;
    const auto key = std::pair{pressed, int(std::lround(ratio * 100))};
    if (const auto found = cache.find(key); found != cache.end())
        return found->second;
    QPixmap picture(QSize(DemoPointer::side, DemoPointer::side) * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(DemoPointer::side / 2.0, DemoPointer::side / 2.0);
    const double scale = pressed ? DemoPointer::pressedScale : 1.0;
    painter.scale(scale, scale);
    // The arrow's box is about 11 × 18 pt; centre it.
    painter.translate(-6, -9);
    const QPainterPath path = DemoPointer::arrow();
    painter.setPen(QPen(QColor(0, 0, 0, 60), 3.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(path.translated(0, 1));
    painter.setPen(QPen(Qt::white, 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::black);
    painter.drawPath(path);
    painter.setPen(Qt::NoPen);
    painter.drawPath(path);
    painter.end();
    return cache.emplace(key, picture).first->second;
}
} // namespace

void DemoPointer::paint(QPainter& painter, QPointF centre, bool pressed)
{
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    painter.drawPixmap(centre - QPointF(side / 2.0, side / 2.0), drawnPointer(pressed, ratio));
}

void DemoPointer::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    paint(p, QPointF(width() / 2.0, height() / 2.0), pressed_);
}
