#include "Weather/WeatherCard.h"

#include <QPainter>
#include <QPainterPath>

WeatherCard::WeatherCard(QWidget* parent) : QFrame(parent)
{
    setContentsMargins(12, 12, 12, 12);
}

void WeatherCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 12, 12);
    QColor fill = palette().windowText().color();
    fill.setAlphaF(0.06);
    painter.fillPath(shape, fill);
}
