#include "Floating/Panels/FloatingControl.h"

#include "Floating/Look/FloatingLayerPictures.h"
#include "Floating/Panels/FloatingEnvironment.h"
#include "Floating/Panels/FloatingHitRegion.h"
#include "Floating/Panels/FloatingSurface.h"
#include "Floating/Panels/FloatingToolSettings.h"
#include "Platform/Appearance.h"
#include "Platform/Platform.h"
#include "Platform/Symbols.h"

#include <QEnterEvent>
#include <QPainter>

namespace FloatingControlColors {

Backing backing(const Theme& theme, double tint, bool hovering)
{
    Backing result;
    if (!(tint > 0)) {
        result.usesSurfaceTint = true;
        return result;
    }
    result.fill = theme.accent();
    result.fill.setAlphaF(hovering ? 1.0f : 0.9f);
    result.border = QColor::fromRgbF(1, 1, 1, hovering ? 0.5f : 0.22f);
    return result;
}

QColor foreground(const Theme& theme, double tint, bool active, Color::Appearance appearance)
{
    if (tint > 0)
        return theme.onAccent();
    return secondaryForeground(theme, tint, active, true, appearance);
}

QColor secondaryForeground(const Theme& theme, double tint, bool active, bool enabled,
                           Color::Appearance appearance)
{
    if (tint > 0 && enabled)
        return theme.accentText().resolve(appearance);
    // A control's glyph sits on its own near-opaque backing, where this half-strong ink is
    // plain enough; secondary text, which may sit on a thinner surface, is stronger.
    static const Color::Dynamic idleGlyph{
        QColor::fromRgbF(0, 0, 0, 0.5f), QColor::fromRgbF(1, 1, 1, 0.55f),
        QColor::fromRgbF(0, 0, 0, 0.7f), QColor::fromRgbF(1, 1, 1, 0.75f)};
    return (active ? FloatingStyle::primaryLabel() : idleGlyph).resolve(appearance);
}

} // namespace FloatingControlColors

QColor floatingControlForeground(const QWidget* widget, bool active)
{
    return FloatingControlColors::foreground(FloatingEnvironment::toolTheme(widget),
                                             FloatingToolSettings::shared().backgroundTint(),
                                             active, FloatingEnvironment::colorAppearance(widget));
}

QColor floatingSecondaryForeground(const QWidget* widget, bool active)
{
    return FloatingControlColors::secondaryForeground(
        FloatingEnvironment::toolTheme(widget), FloatingToolSettings::shared().backgroundTint(),
        active, widget->isEnabled(), FloatingEnvironment::colorAppearance(widget));
}

void paintFloatingControlBacking(QPainter& painter, const QRectF& rect, const FloatingShape& shape,
                                 bool hovering, const QWidget* widget)
{
    const auto backing =
        FloatingControlColors::backing(FloatingEnvironment::toolTheme(widget),
                                       FloatingToolSettings::shared().backgroundTint(), hovering);
    if (backing.usesSurfaceTint) {
        const auto values = FloatingTintValues::resolve(widget, 1.0);
        paintFloatingTintFill(painter, rect, shape, values);
        paintFloatingTintBorders(painter, rect, shape, values);
        return;
    }
    const FloatingLayerPictures::Look look{FloatingLayerPictures::bits(backing.fill),
                                           FloatingLayerPictures::bits(backing.border)};
    FloatingLayerPictures::shared().paint(
        painter, rect, FloatingLayerPictures::Layer::controlBacking, shape, look,
        [&](QPainter& p, const QRectF& r) {
            p.save();
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(backing.fill);
            p.drawPath(shape.path(r));
            const double width = FloatingControlMetrics::backingBorderWidth;
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(backing.border, width));
            p.drawPath(shape.insetPath(r, width / 2));
            p.restore();
        });
}

void paintFloatingControlFace(QPainter& painter, const QRectF& face, const QString& systemImage,
                              const QColor& color, qreal devicePixelRatio)
{
    const int side = FloatingControlMetrics::glyphSize;
    const QPixmap glyph =
        Platform::symbolPixmap(systemImage, QSize(side, side), color, devicePixelRatio);
    const QSizeF size = glyph.deviceIndependentSize();
    painter.drawPixmap(
        QPointF(face.center().x() - size.width() / 2, face.center().y() - size.height() / 2),
        glyph);
}

FloatingRoundControl::FloatingRoundControl(QString systemImage, const QString& help,
                                           QWidget* parent)
    : QAbstractButton(parent), systemImage_(std::move(systemImage))
{
    const int side = FloatingControlMetrics::faceSize;
    setFixedSize(side, side);
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::NoFocus);
    setToolTip(help);
    setAccessibleName(help);
    hitRegion_ = floatingHitRegion(this, FloatingControlMetrics::hitCornerRadius);
    applyFloatingShadow(this, FloatingShape::circle(), FloatingStyle::controlShadowBlur,
                        FloatingStyle::controlShadowOffsetY);
    const auto refresh = [this] { update(); };
    connect(&FloatingToolSettings::shared(), &FloatingToolSettings::changed, this, refresh);
    connect(&ThemeStore::shared(), &ThemeStore::changed, this, refresh);
    if (const auto& appearance = Platform::installed().appearance)
        connect(appearance.get(), &Platform::Appearance::changed, this, refresh);
}

QSize FloatingRoundControl::sizeHint() const
{
    return {FloatingControlMetrics::faceSize, FloatingControlMetrics::faceSize};
}

void FloatingRoundControl::setHovering(bool hovering)
{
    if (hovering == hovering_)
        return;
    hovering_ = hovering;
    update();
}

void FloatingRoundControl::enterEvent(QEnterEvent* event)
{
    setHovering(true);
    QAbstractButton::enterEvent(event);
}

void FloatingRoundControl::leaveEvent(QEvent* event)
{
    setHovering(false);
    QAbstractButton::leaveEvent(event);
}

bool FloatingRoundControl::hitButton(const QPoint& pos) const
{
    return FloatingShape::circle().path(QRectF(rect())).contains(QPointF(pos));
}

void FloatingRoundControl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRectF face(rect());
    const FloatingShape circle = FloatingShape::circle();
    const bool dark = FloatingEnvironment::appearance(this).dark;
    paintFloatingGlass(painter, face, circle, dark);
    paintFloatingControlBacking(painter, face, circle, hovering_, this);
    if (isDown()) {
        // The press feedback of the interactive glass.
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgbF(1, 1, 1, 0.16f));
        painter.drawPath(circle.path(face));
    }
    paintFloatingControlFace(painter, face, systemImage_,
                             floatingControlForeground(this, hovering_), devicePixelRatioF());
}

FloatingControl::FloatingControl(const QString& systemImage, const QString& help,
                                 std::function<void()> action, QWidget* parent)
    : FloatingRoundControl(systemImage, help, parent)
{
    connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] {
        if (action)
            action();
    });
}
