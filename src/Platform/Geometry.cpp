#include "Platform/Geometry.h"

#include <QLocale>

#include <cmath>

namespace Platform {

bool ScreenRect::intersects(const ScreenRect& o) const
{
    return !isEmpty() && !o.isEmpty() && x < o.maxX() && o.x < maxX() && y < o.maxY() &&
           o.y < maxY();
}

QString ScreenRect::description() const
{
    using ScreenSpace::number;
    return QStringLiteral("{{%1, %2}, {%3, %4}}")
        .arg(number(x), number(y), number(width), number(height));
}

namespace ScreenSpace {

QString number(double value)
{
    if (value == 0)
        return QStringLiteral("0"); // also folds -0
    if (std::trunc(value) == value && std::fabs(value) < 1e15)
        return QString::number(static_cast<qint64>(value));
    return QLocale::c().toString(value, 'g', 15);
}

QRectF toQt(const ScreenRect& rect, const QRectF& primary)
{
    const double top = primary.y() + primary.height() - (rect.y + rect.height);
    return {primary.x() + rect.x, top, rect.width, rect.height};
}

ScreenRect fromQt(const QRectF& rect, const QRectF& primary)
{
    const double bottom = primary.y() + primary.height() - (rect.y() + rect.height());
    return {rect.x() - primary.x(), bottom, rect.width(), rect.height()};
}

QPointF toQt(ScreenPoint point, const QRectF& primary)
{
    return {primary.x() + point.x, primary.y() + primary.height() - point.y};
}

ScreenPoint fromQt(QPointF point, const QRectF& primary)
{
    return {point.x() - primary.x(), primary.y() + primary.height() - point.y()};
}

} // namespace ScreenSpace
} // namespace Platform
