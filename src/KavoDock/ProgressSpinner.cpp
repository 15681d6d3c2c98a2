#include "KavoDock/ProgressSpinner.h"

#include <QPainter>
#include <QVariantAnimation>

#include <cmath>
#include <numbers>

ProgressSpinner::ProgressSpinner(QWidget* parent) : QWidget(parent)
{
    setFixedSize(side, side);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    turn_ = new QVariantAnimation(this);
    turn_->setStartValue(0.0);
    turn_->setEndValue(double(spokes));
    turn_->setDuration(turnMilliseconds);
    turn_->setLoopCount(-1);
    // The spokes move a whole step at a time: a repaint per step, not per frame.
    connect(turn_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        const int step = int(value.toDouble()) % spokes;
        if (step == step_)
            return;
        step_ = step;
        update();
    });
}

bool ProgressSpinner::isSpinning() const
{
    return turn_->state() == QAbstractAnimation::Running;
}

void ProgressSpinner::showEvent(QShowEvent* event)
{
    turn_->start();
    QWidget::showEvent(event);
}

void ProgressSpinner::hideEvent(QHideEvent* event)
{
    turn_->stop();
    QWidget::hideEvent(event);
}

void ProgressSpinner::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(QRectF(rect()).center());
    const double outer = side / 2.0;
    QColor ink = palette().color(QPalette::WindowText);
    const double alpha = ink.alphaF();
    for (int i = 0; i < spokes; ++i) {
        // The brightest spoke leads; the ones behind it fade like a trail.
        const int behind = (step_ - i + spokes) % spokes;
        ink.setAlphaF(float(alpha * (1 - 0.8 * behind / (spokes - 1))));
        p.setPen(QPen(ink, 1.4, Qt::SolidLine, Qt::RoundCap));
        const double angle = 2 * std::numbers::pi * i / spokes - std::numbers::pi / 2;
        const QPointF direction(std::cos(angle), std::sin(angle));
        p.drawLine(direction * outer * 0.45, direction * (outer - 0.8));
    }
}
