#include "Weather/WeatherCard.h"

#include "ChronoKit/DateSkeleton.h"
#include "Floating/Look/Color.h"
#include "Floating/Look/PanelDecoration.h"
#include "Platform/Symbols.h"
#include "WeatherForecastKit/WeatherDayFormatting.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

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
