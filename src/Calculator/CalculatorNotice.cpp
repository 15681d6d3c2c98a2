#include "Calculator/CalculatorNotice.h"

#include "Floating/Look/Motion.h"

#include <QPainter>
#include <QPainterPath>

CalculatorNotice::CalculatorNotice(Entrance entrance, QWidget* parent)
    : QLabel(parent), entrance_(entrance)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont font = this->font();
    font.setPixelSize(11);
    font.setWeight(QFont::Medium);
    setFont(font);
    setContentsMargins(10, 4, 10, 4);
    setAlignment(Qt::AlignCenter);
    presence_ = new MotionValue(
        0, [this](double) { update(); }, this);
    connect(presence_, &MotionValue::settled, this, [this] {
        if (presence_->value() <= 0)
            hide();
    });
    hide();
}

double CalculatorNotice::presence() const
{
    return presence_->value();
}

bool CalculatorNotice::isMoving() const
{
    return presence_->isMoving();
}

void CalculatorNotice::present(const std::optional<QString>& message, QPoint topCentre)
{
    if (!message) {
        if (isVisible())
            presence_->easeTo(0, fadeMilliseconds);
        return;
    }
    setText(*message);
    adjustSize();
    move(topCentre.x() - width() / 2, std::max(0, topCentre.y()));
    show();
    raise();
    presence_->easeTo(1, fadeMilliseconds);
}

void CalculatorNotice::paintEvent(QPaintEvent*)
{
    const double shown = std::clamp(presence_->value(), 0.0, 1.0);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(shown);
    if (entrance_ == Entrance::fadeAndScale) {
        const double scale = 0.9 + 0.1 * shown;
        const QPointF centre = QRectF(rect()).center();
        painter.translate(centre);
        painter.scale(scale, scale);
        painter.translate(-centre);
    }
    const QRectF capsule = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const double radius = capsule.height() / 2;
    QPainterPath path;
    path.addRoundedRect(capsule, radius, radius);
    painter.fillPath(path, QColor::fromRgbF(0.98f, 0.98f, 0.99f, 0.92f));
    painter.setPen(QColor::fromRgbF(0, 0, 0, 0.85f));
    painter.setFont(font());
    painter.drawText(contentsRect(), Qt::AlignCenter, text());
}
