#include "Calculator/ShrinkingLine.h"

#include "Floating/Panels/FloatingEnvironment.h"
#include "Floating/Panels/FloatingSurface.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QtMath>

#include <algorithm>

ShrinkingLine::ShrinkingLine(int pixelSize, QFont::Weight weight, double minimumScale,
                             Qt::TextElideMode cut, QWidget* parent)
    : QWidget(parent), pixelSize_(pixelSize), weight_(weight), minimumScale_(minimumScale),
      cut_(cut)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QFont ShrinkingLine::fontFor(double scale) const
{
    QFont font = this->font();
    font.setPixelSize(std::max(1, qRound(pixelSize_ * scale)));
    font.setWeight(weight_);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

void ShrinkingLine::setText(const QString& text)
{
    if (text == text_)
        return;
    text_ = text;
    setAccessibleName(text);
    update();
}

void ShrinkingLine::setColor(std::optional<QColor> color)
{
    color_ = color;
    update();
}

QSize ShrinkingLine::sizeHint() const
{
    return {100, qCeil(QFontMetricsF(fontFor(1)).height())};
}

void ShrinkingLine::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const double available = width();
    QFont font = fontFor(1);
    for (double scale = 1; scale >= minimumScale_ - 1e-9; scale -= 0.05) {
        font = fontFor(scale);
        if (QFontMetricsF(font).horizontalAdvance(text_) <= available)
            break;
    }
    painter.setFont(font);
    painter.setPen(color_.value_or(
        FloatingStyle::primaryLabel().resolve(FloatingEnvironment::colorAppearance(this))));
    const QString shown = QFontMetricsF(font).elidedText(text_, cut_, available);
    painter.drawText(rect(), Qt::AlignRight | Qt::AlignVCenter, shown);
}
