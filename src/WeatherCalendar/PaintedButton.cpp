#include "WeatherCalendar/PaintedButton.h"

#include "CalendarKit/CalendarColor.h"
#include "Floating/Look/AlphaBlur.h"
#include "Floating/Look/Theme.h"
#include "Floating/Panels/FloatingCollectionLayout.h"
#include "Floating/Panels/FloatingControl.h"
#include "Floating/Panels/FloatingEnvironment.h"
#include "Floating/Panels/FloatingHitRegion.h"
#include "Floating/Panels/FloatingSurface.h"
#include "Platform/Symbols.h"
#include "Weather/WeatherSceneBackground.h"
#include "WeatherCalendar/SceneCard.h"
#include "WeatherCalendar/WeatherCalendarState.h"

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <cmath>

PaintedButton::PaintedButton(QSize size, FloatingShape shape, Painter paint, QWidget* parent)
    : QAbstractButton(parent), size_(size), shape_(shape), paint_(std::move(paint))
{
    setFixedSize(size);
    setCursor(Qt::ArrowCursor);
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (action_)
            action_();
    });
}

void PaintedButton::setHelp(const QString& help)
{
    setToolTip(help);
    setAccessibleName(help);
}

void PaintedButton::setPainter(Painter paint)
{
    paint_ = std::move(paint);
    update();
}

void PaintedButton::setAction(std::function<void()> action)
{
    action_ = std::move(action);
}

void PaintedButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintCardBackground(this, painter);
    if (!cardPaintsContent(this))
        return;
    if (!isEnabled())
        painter.setOpacity(0.45);
    if (paint_)
        paint_(painter, QRectF(rect()), hovering_ && isEnabled());
}

void PaintedButton::enterEvent(QEnterEvent* event)
{
    hovering_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void PaintedButton::leaveEvent(QEvent* event)
{
    hovering_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

bool PaintedButton::hitButton(const QPoint& pos) const
{
    return shape_.path(QRectF(rect())).contains(QPointF(pos) + QPointF(0.5, 0.5));
}
