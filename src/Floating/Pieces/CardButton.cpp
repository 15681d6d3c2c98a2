#include "Floating/Pieces/CardButton.h"

#include "Floating/Panels/FloatingControl.h"
#include "Platform/Symbols.h"

#include <QPainter>
#include <QPainterPath>

CardButton::CardButton(QString symbol, const QString& help, std::function<void()> action,
                       QWidget* parent)
    : QAbstractButton(parent), symbol_(std::move(symbol))
{
    setFixedSize(width, height);
    setToolTip(help);
    setAccessibleName(help);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    if (action)
        connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] { action(); });
}

void CardButton::setOpacity(double opacity)
{
    if (opacity == opacity_)
        return;
    opacity_ = opacity;
    update();
}

void CardButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(opacity_);
    const QRectF bounds = rect();
    if (hovering_) {
        QColor fill = palette().color(QPalette::WindowText);
        fill.setAlphaF(hoverFillOpacity);
        QPainterPath capsule;
        capsule.addRoundedRect(bounds, bounds.height() / 2, bounds.height() / 2);
        painter.fillPath(capsule, fill);
    }
    const QColor glyph = floatingSecondaryForeground(this, hovering_);
    const QSize size(glyphSize + 2, glyphSize + 2);
    // Looked up and recoloured again only when the colour or the screen's scale changes: a
    // column of cards repaints all of its buttons after every search key.
    if (glyph != glyphColor_ || devicePixelRatioF() != glyphRatio_ || glyph_.isNull()) {
        glyphColor_ = glyph;
        glyphRatio_ = devicePixelRatioF();
        glyph_ = Platform::symbolPixmap(symbol_, size, glyph, glyphRatio_);
    }
    const QPixmap& pixmap = glyph_;
    const QPointF origin(bounds.center().x() - size.width() / 2.0,
                         bounds.center().y() - size.height() / 2.0);
    painter.drawPixmap(origin, pixmap);
}

void CardButton::changeEvent(QEvent* event)
{
    // A new desktop theme may bring other icons in the same colour.
    if (event->type() == QEvent::ThemeChange || event->type() == QEvent::StyleChange)
        glyph_ = QPixmap();
    QAbstractButton::changeEvent(event);
}

void CardButton::enterEvent(QEnterEvent* event)
{
    hovering_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void CardButton::leaveEvent(QEvent* event)
{
    hovering_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}
