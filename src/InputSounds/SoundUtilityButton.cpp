#include "InputSounds/SoundUtilityButton.h"

#include "Floating/Panels/FloatingEnvironment.h"
#include "Floating/Panels/FloatingSurface.h"
#include "Platform/Symbols.h"

#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int leastHeight = 72;
constexpr double cornerRadius = 14;
constexpr int symbolSize = 20;
constexpr int gap = 6;
} // namespace

SoundUtilityButton::SoundUtilityButton(QWidget* parent) : QAbstractButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(leastHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAttribute(Qt::WA_Hover);
}

void SoundUtilityButton::setLook(const QString& title, const QString& systemImage, bool highlighted,
                                 const QString& help)
{
    title_ = title;
    systemImage_ = systemImage;
    highlighted_ = highlighted;
    setToolTip(help);
    setAccessibleName(title);
    setText(title);
    update();
}

QSize SoundUtilityButton::sizeHint() const
{
    return {110, leastHeight};
}

void SoundUtilityButton::enterEvent(QEnterEvent* event)
{
    hovering_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void SoundUtilityButton::leaveEvent(QEvent* event)
{
    hovering_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void SoundUtilityButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Theme theme = FloatingEnvironment::toolTheme(this);
    const auto appearance = FloatingEnvironment::colorAppearance(this);
    QColor fill;
    QColor ink;
    if (highlighted_) {
        fill = theme.accent();
        fill.setAlphaF(0.18f);
        ink = theme.accentText().resolve(appearance);
    } else {
        fill = FloatingStyle::primaryLabel().resolve(appearance);
        fill.setAlphaF(hovering_ ? 0.08f : 0.045f);
        ink = FloatingStyle::secondaryLabel().resolve(appearance);
    }
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    p.fillPath(shape, fill);

    QFont font = this->font();
    font.setPixelSize(13);
    font.setWeight(QFont::DemiBold);
    const QFontMetrics metrics(font);
    const int total = symbolSize + gap + metrics.height();
    const int top = (height() - total) / 2;
    const QPixmap symbol = Platform::symbolPixmap(systemImage_, QSize(symbolSize, symbolSize), ink,
                                                  devicePixelRatioF());
    p.drawPixmap(QPoint((width() - symbolSize) / 2, top), symbol);
    p.setFont(font);
    p.setPen(ink);
    p.drawText(QRect(0, top + symbolSize + gap, width(), metrics.height()), Qt::AlignCenter,
               title_);
}
