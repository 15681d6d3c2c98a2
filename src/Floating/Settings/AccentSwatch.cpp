#include "Floating/Settings/AccentSwatch.h"

#include "Floating/Settings/AppearanceRules.h"
#include "Platform/Platform.h"

#include <QConicalGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

QColor swatchBorder(const QWidget& widget, double opacity)
{
    QColor color = widget.palette().color(QPalette::WindowText);
    color.setAlphaF(opacity);
    return color;
}

} // namespace

AccentSwatch::AccentSwatch(const Theme& theme, bool selected, bool ring,
                           std::function<void()> choose, QWidget* parent)
    : AccentSwatch(theme, selected, AppearanceRules::swatchFill(theme), std::move(choose), parent)
{
    ring_ = ring;
}

AccentSwatch::AccentSwatch(const Theme& theme, bool selected, std::optional<QColor> fill,
                           std::function<void()> choose, QWidget* parent)
    : QAbstractButton(parent), theme_(theme), selected_(selected), ring_(false),
      fill_(std::move(fill))
{
    setToolTip(theme.name);
    setAccessibleName(theme.name);
    // Screen readers hear "selected" through the checked state; the swatch never toggles it.
    setCheckable(true);
    setChecked(selected);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    connect(this, &QAbstractButton::clicked, this, [this, choose = std::move(choose)] {
        setChecked(selected_);
        if (choose)
            choose();
    });
}

QSize AccentSwatch::sizeHint() const
{
    const int outer = side + 2 * ringOutset;
    return {outer, outer};
}

QRectF AccentSwatch::circle() const
{
    return {(width() - side) / 2.0, (height() - side) / 2.0, double(side), double(side)};
}

bool AccentSwatch::hitButton(const QPoint& pos) const
{
    const QPointF offset = QPointF(pos) + QPointF(0.5, 0.5) - circle().center();
    return offset.x() * offset.x() + offset.y() * offset.y() <= side * side / 4.0;
}

void AccentSwatch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF disc = circle();
    if (fill_) {
        painter.setBrush(*fill_);
    } else {
        QConicalGradient gradient(disc.center(), 0);
        const auto& colors = AppearanceRules::rainbow();
        for (int i = 0; i < colors.size(); ++i)
            gradient.setColorAt(double(i) / (colors.size() - 1), colors[i]);
        painter.setBrush(gradient);
    }
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(disc);

    if (selected_) {
        painter.setBrush(AppearanceRules::dotColor(theme_));
        const QPointF c = disc.center();
        painter.drawEllipse(c, dotSide / 2.0, dotSide / 2.0);
    }

    // Borders are stroked inside their circles: half a point in from the edge. Strong enough
    // that a pale swatch (yellow, mint, teal on a light page) keeps its edge at 3:1.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(swatchBorder(*this, 0.45), 1));
    painter.drawEllipse(disc.adjusted(0.5, 0.5, -0.5, -0.5));
    if (ring_) {
        painter.setPen(QPen(swatchBorder(*this, 0.45), 1));
        const QRectF outer = disc.adjusted(-ringOutset, -ringOutset, ringOutset, ringOutset);
        painter.drawEllipse(outer.adjusted(0.5, 0.5, -0.5, -0.5));
    }
}

ToolAccentSwatch::ToolAccentSwatch(const Theme& theme, bool selected, std::function<void()> choose,
                                   QWidget* parent)
    : AccentSwatch(theme, selected, theme.accent(), std::move(choose), parent)
{}
