#include "Navigation/NavGearFace.h"

#include "Floating/Panels/FloatingHitRegion.h"
#include "Floating/Panels/FloatingSurface.h"
#include "Floating/Pieces/HoverHints.h"
#include "Platform/Appearance.h"
#include "Platform/Platform.h"
#include "Platform/Symbols.h"

#include <QPainter>
#include <QPainterPath>

double NavGearFace::symbolSize(NavCapsuleSize size)
{
    return size == NavCapsuleSize::small ? 11 : size == NavCapsuleSize::medium ? 13 : 16;
}

int NavGearFace::faceSize(NavCapsuleSize size)
{
    return size == NavCapsuleSize::small ? 24 : size == NavCapsuleSize::medium ? 30 : 38;
}

NavGearFace::NavGearFace(NavCapsuleSize size, bool focused, std::function<void()> action,
                         std::function<void(bool)> onHoverChange, QWidget* parent)
    : QAbstractButton(parent), size_(size), focused_(focused),
      onHoverChange_(std::move(onHoverChange))
{
    setObjectName(QStringLiteral("nav.settings"));
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(faceSize(size), faceSize(size));
    setAccessibleName(QStringLiteral("Settings"));
    floatingHitRegion(this, faceSize(size) / 2.0);
    hoverHint(this, QStringLiteral("Open Tolvane Settings"));
    floatingTestFrame(this, QStringLiteral("nav.settings"));
    connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] {
        if (action)
            action();
    });
}

void NavGearFace::setFocused(bool focused)
{
    if (focused_ == focused)
        return;
    focused_ = focused;
    update();
}

QSize NavGearFace::sizeHint() const
{
    return QSize(faceSize(size_), faceSize(size_));
}

bool NavGearFace::hitButton(const QPoint& pos) const
{
    const QPointF d = QPointF(pos) - QRectF(rect()).center();
    return d.x() * d.x() + d.y() * d.y() <= (width() / 2.0) * (width() / 2.0);
}

void NavGearFace::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const bool dark = Platform::installed().appearance && Platform::appearance().isDark();
    const auto values = FloatingTintValues::resolve(this, 1.0);
    QPainterPath circle;
    circle.addEllipse(r);
    // The frosted layer under the tint, as under every surface: the tint alone let the window
    // behind read through the gear.
    paintFloatingGlass(p, r, FloatingShape::circle(), dark);
    paintFloatingTintFill(p, r, FloatingShape::circle(), values);
    if (hovering_)
        p.fillPath(circle, QColor(255, 255, 255, dark ? 40 : 90));
    paintFloatingTintBorders(p, r, FloatingShape::circle(), values);
    const QColor glyph = hovering_ ? (dark ? QColor(250, 250, 252) : QColor(22, 22, 28))
                                   : (dark ? QColor(210, 210, 216) : QColor(80, 80, 88));
    const int s = int(symbolSize(size_) + 2);
    p.drawPixmap(QPointF(r.center().x() - s / 2.0, r.center().y() - s / 2.0),
                 Platform::symbolPixmap(QStringLiteral("gearshape"), QSize(s, s), glyph,
                                        devicePixelRatioF()));
    if (focused_) {
        const QColor accent = Platform::installed().appearance
                                  ? Platform::appearance().accentColor()
                                  : QColor(0, 122, 255);
        p.setPen(QPen(accent, focusRing));
        p.drawEllipse(r.adjusted(focusRing / 2, focusRing / 2, -focusRing / 2, -focusRing / 2));
    }
}

void NavGearFace::enterEvent(QEnterEvent* event)
{
    QAbstractButton::enterEvent(event);
    hovering_ = true;
    if (onHoverChange_)
        onHoverChange_(true);
    update();
}

void NavGearFace::leaveEvent(QEvent* event)
{
    QAbstractButton::leaveEvent(event);
    hovering_ = false;
    if (onHoverChange_)
        onHoverChange_(false);
    update();
}
