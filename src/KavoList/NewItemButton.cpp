#include "KavoList/NewItemButton.h"

#include "Floating/Look/FloatingShape.h"
#include "Floating/Panels/FloatingControl.h"
#include "Floating/Panels/FloatingHitRegion.h"
#include "Floating/Panels/FloatingSurface.h"
#include "Floating/Panels/PanelDecoration.h"
#include "Platform/Symbols.h"

#include <QPainter>

namespace {
constexpr int glyphSide = 11;
constexpr int glyphGap = 5;
} // namespace

NewItemButton::NewItemButton(QWidget* parent) : QAbstractButton(parent)
{
    setText(QStringLiteral("New Item"));
    setAccessibleName(QStringLiteral("New Item"));
    setToolTip(help);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
    QFont font = PanelDecoration::captionFont();
    font.setWeight(QFont::DemiBold);
    setFont(font);
    setFixedSize(sizeHint());
    floatingHitRegion(this, 15);
    floatingTestFrame(this, QStringLiteral("kavolist.newItem"));
    applyFloatingShadow(this, FloatingShape::capsule(), FloatingStyle::controlShadowBlur,
                        FloatingStyle::controlShadowOffsetY);
}

QSize NewItemButton::sizeHint() const
{
    const int textWidth = fontMetrics().horizontalAdvance(text());
    return {sideInset * 2 + glyphSide + glyphGap + textWidth, height};
}

void NewItemButton::setEditing(bool editing)
{
    if (editing == editing_)
        return;
    editing_ = editing;
    update();
}

void NewItemButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF face(rect());
    const FloatingShape capsule = FloatingShape::capsule();
    paintFloatingControlBacking(painter, face, capsule, looksActive(), this);
    if (isDown()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgbF(1, 1, 1, 0.16f));
        painter.drawPath(capsule.path(face));
    }
    const QColor ink = floatingControlForeground(this, looksActive());
    const QPixmap plus = Platform::symbolPixmap(QStringLiteral("plus"), QSize(glyphSide, glyphSide),
                                                ink, devicePixelRatioF());
    const double y = (height - glyphSide) / 2.0;
    painter.drawPixmap(QPointF(sideInset, y), plus);
    painter.setPen(ink);
    painter.setFont(font());
    painter.drawText(QRectF(sideInset + glyphSide + glyphGap, 0,
                            width() - sideInset * 2 - glyphSide - glyphGap, height),
                     Qt::AlignVCenter | Qt::AlignLeft, text());
}

void NewItemButton::enterEvent(QEnterEvent* event)
{
    hovering_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void NewItemButton::leaveEvent(QEvent* event)
{
    hovering_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}
