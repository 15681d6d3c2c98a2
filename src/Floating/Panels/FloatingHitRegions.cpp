#include "Floating/Panels/FloatingHitRegions.h"

#include <QPainterPath>

#include <algorithm>

bool FloatingHitRegions::contains(QPointF point) const
{
    for (const auto& shape : shapes) {
        // QRectF::contains is inclusive on every edge; the path test decides the corners.
        if (!shape.rect.contains(point))
            continue;
        const double radius =
            std::min({shape.cornerRadius, shape.rect.width() / 2, shape.rect.height() / 2});
        if (radius <= 0)
            return true;
        QPainterPath path;
        path.setFillRule(Qt::WindingFill);
        path.addRoundedRect(shape.rect, radius, radius);
        if (path.contains(point))
            return true;
    }
    return false;
}

void FloatingHitRegions::setShape(const QString& id, const QRectF& rect, double cornerRadius)
{
    if (rect.isEmpty()) {
        shapes.remove(id);
        return;
    }
    shapes.insert(id, {rect, cornerRadius});
}
