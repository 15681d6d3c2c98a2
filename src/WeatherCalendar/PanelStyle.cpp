#include "WeatherCalendar/PanelStyle.h"

#include "CalendarKit/CalendarColor.h"
#include "Floating/Look/AlphaBlur.h"
#include "Floating/Look/Color.h"
#include "Floating/Look/LookHelpers.h"
#include "Floating/Look/Theme.h"
#include "Floating/Panels/FloatingCollectionLayout.h"
#include "Floating/Panels/FloatingControl.h"
#include "Floating/Panels/FloatingEnvironment.h"
#include "Floating/Panels/FloatingHitRegion.h"
#include "Floating/Panels/FloatingSurface.h"
#include "Platform/Appearance.h"
#include "Platform/Platform.h"
#include "Platform/Symbols.h"
#include "Weather/WeatherSceneBackground.h"
#include "WeatherCalendar/WeatherCalendarState.h"

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <cmath>

namespace PanelStyle {

QFont font(double points, QFont::Weight weight, bool monospacedDigits)
{
    QFont f;
    f.setPixelSize(std::max(1, int(std::lround(points))));
    f.setWeight(weight);
    // Qt 6.4 sets no OpenType features: the digits keep the font's own widths.
    Q_UNUSED(monospacedDigits);
    return f;
}

QColor primary(const QWidget* widget)
{
    return FloatingStyle::primaryLabel().resolve(FloatingEnvironment::colorAppearance(widget));
}

QColor secondary(const QWidget* widget)
{
    return FloatingStyle::secondaryLabel().resolve(FloatingEnvironment::colorAppearance(widget));
}

QColor tertiary(const QWidget* widget)
{
    QColor c = secondary(widget);
    c.setAlphaF(c.alphaF() * 0.6);
    return c;
}

QColor accent(const QWidget* widget)
{
    return FloatingEnvironment::toolTheme(widget).accent();
}

QColor accentText(const QWidget* widget)
{
    const QColor base = FloatingEnvironment::toolTheme(widget).accentText().resolve(
        FloatingEnvironment::colorAppearance(widget));
    const QColor ink = primary(widget);
    const bool dark = ink.lightness() > 128;
    // Measured against the plain extreme behind the panel, with room for the surface's own
    // shade; a theme's text shades (the Blue theme's 0x0064D2, 5.6:1 on white, and 0x7CC0FF,
    // 10.6:1 on black) keep their colour.
    const QColor extreme = dark ? QColor(Qt::black) : QColor(Qt::white);
    const double wanted = dark ? 10.5 : 5.5;
    QColor text = base;
    for (int step = 1; step <= 10 && Color::contrast(text, extreme) < wanted; ++step) {
        const float mix = 0.1f * float(step);
        text = QColor::fromRgbF(base.redF() + (ink.redF() - base.redF()) * mix,
                                base.greenF() + (ink.greenF() - base.greenF()) * mix,
                                base.blueF() + (ink.blueF() - base.blueF()) * mix);
    }
    return text;
}

QColor onAccent(const QWidget* widget)
{
    return FloatingEnvironment::toolTheme(widget).darkText ? QColor(22, 22, 28) : QColor(Qt::white);
}

QColor material(bool dark, double underBlur)
{
    QColor fill = dark ? QColor(60, 60, 64) : QColor(245, 245, 247);
    if (FloatingStyle::currentGlassCover() < 1)
        fill.setAlphaF(float(underBlur));
    return fill;
}

QColor calendarColor(const std::optional<QString>& hex, const QWidget* widget)
{
    if (const auto rgb = CalendarKit::CalendarColor::color(hex))
        return QColor(rgb->red, rgb->green, rgb->blue);
    return accent(widget);
}

QLabel* label(const QString& text, const QFont& font, QWidget* parent, bool secondaryStyle)
{
    auto* l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    l->setFont(font);
    followInk(l, secondaryStyle ? secondary : primary);
    return l;
}

void followInk(QLabel* label, QColor (*ink)(const QWidget*))
{
    LookHelpers::colour(label, ink(label));
    if (const auto& appearance = Platform::installed().appearance)
        QObject::connect(appearance.get(), &Platform::Appearance::changed, label,
                         [label, ink] { LookHelpers::colour(label, ink(label)); });
}

void paintDayMarks(QPainter& painter, const QRectF& rect, double radius, bool selected, bool today,
                   const QWidget* widget)
{
    const QPainterPath shape = continuousRoundedRect(rect, radius);
    if (selected) {
        QColor fill = accent(widget);
        fill.setAlphaF(0.9);
        painter.fillPath(shape, fill);
    } else if (today) {
        painter.setPen(QPen(accent(widget), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(continuousRoundedRect(rect.adjusted(1, 1, -1, -1), radius - 1));
    }
}

QLabel* symbolLabel(const QString& symbol, int size, const QColor& color, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setPixmap(
        Platform::symbolPixmap(symbol, QSize(size, size), color, parent->devicePixelRatioF()));
    label->setFixedSize(size, size);
    return label;
}

void drawSymbol(QPainter& painter, const QString& symbol, const QRectF& box, double size,
                const QColor& color)
{
    const int side = int(std::ceil(size));
    const QPixmap glyph = Platform::symbolPixmap(symbol, QSize(side, side), color,
                                                 painter.device()->devicePixelRatioF());
    painter.drawPixmap(QPointF(box.center().x() - side / 2.0, box.center().y() - side / 2.0),
                       glyph);
}

void drawGlyph(QPainter& painter, const QString& symbol, const QPointF& centre, int size,
               const QColor& color, qreal devicePixelRatio)
{
    const QPixmap glyph =
        Platform::symbolPixmap(symbol, QSize(size, size), color, devicePixelRatio);
    painter.drawPixmap(QPointF(centre.x() - size / 2.0, centre.y() - size / 2.0), glyph);
}

} // namespace PanelStyle
