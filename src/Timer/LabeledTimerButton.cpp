#include "Timer/LabeledTimerButton.h"

#include "Floating/Look/FloatingEnvironment.h"
#include "Floating/Look/FloatingHitRegion.h"
#include "Floating/Look/FloatingSurface.h"
#include "Platform/Symbols.h"

#include <QPainter>
#include <QPainterPath>

LabeledTimerButton::LabeledTimerButton(bool prominent, std::function<void()> action,
                                       QWidget* parent)
    : QAbstractButton(parent), prominent_(prominent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    floatingHitRegion(this, prominent ? 24 : 20);
    applyFloatingShadow(this, 10, 4);
    connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] {
        if (action)
            action();
    });
}

void LabeledTimerButton::setContent(const QString& systemImage, const QString& title,
                                    const QString& help, bool enabled)
{
    if (title == text() && systemImage == systemImage_ && help == toolTip() &&
        enabled == isEnabled())
        return;
    const bool resize = title != text() || systemImage != systemImage_;
    systemImage_ = systemImage;
    setText(title);
    setAccessibleName(title);
    setToolTip(help);
    setEnabled(enabled);
    if (resize)
        updateGeometry();
    update();
}

QFont LabeledTimerButton::titleFont() const
{
    QFont f = font();
    f.setPixelSize(prominent_ ? 16 : 14);
    f.setWeight(QFont::DemiBold);
    return f;
}

QSize LabeledTimerButton::sizeHint() const
{
    const int padding = prominent_ ? 24 : 18;
    const int width = glyphSize() + 8 + QFontMetrics(titleFont()).horizontalAdvance(text());
    return {width + 2 * padding, prominent_ ? 48 : 40};
}

QColor LabeledTimerButton::foreground() const
{
    if (prominent_)
        return FloatingEnvironment::toolTheme(this).onAccent();
    return FloatingStyle::primaryLabel().resolve(FloatingEnvironment::colorAppearance(this));
}

bool LabeledTimerButton::hitButton(const QPoint& pos) const
{
    QPainterPath capsule;
    const QRectF r(rect());
    capsule.addRoundedRect(r, r.height() / 2, r.height() / 2);
    return capsule.contains(pos);
}

void LabeledTimerButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(opacity());
    const QRectF r(rect());
    const bool dark = FloatingEnvironment::appearance(this).dark;
    paintFloatingGlass(painter, r, FloatingShape::capsule(), dark);
    QColor fill;
    if (prominent_) {
        fill = FloatingEnvironment::toolTheme(this).accent();
        fill.setAlphaF(0.92);
    } else {
        fill = FloatingStyle::primaryLabel().resolve(FloatingEnvironment::colorAppearance(this));
        fill.setAlphaF(0.06);
    }
    if (isDown())
        fill = fill.darker(115);
    QPainterPath capsule;
    capsule.addRoundedRect(r, r.height() / 2, r.height() / 2);
    painter.fillPath(capsule, fill);

    const QColor ink = foreground();
    const QFont f = titleFont();
    const int titleWidth = QFontMetrics(f).horizontalAdvance(text());
    const int content = glyphSize() + 8 + titleWidth;
    double x = (r.width() - content) / 2;
    const QPixmap glyph = Platform::symbolPixmap(systemImage_, QSize(glyphSize(), glyphSize()), ink,
                                                 devicePixelRatioF());
    painter.drawPixmap(QPointF(x, (r.height() - glyphSize()) / 2), glyph);
    x += glyphSize() + 8;
    painter.setFont(f);
    painter.setPen(ink);
    painter.drawText(QRectF(x, 0, titleWidth + 2, r.height()), Qt::AlignVCenter | Qt::AlignLeft,
                     text());
}
