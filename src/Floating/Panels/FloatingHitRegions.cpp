#include "Floating/Panels/FloatingHitRegions.h"

#include <QList>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <utility>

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

QRegion FloatingHitRegions::region() const
{
    return regionOf(false);
}

QRegion FloatingHitRegions::paintedRegion() const
{
    return regionOf(true);
}

QRegion FloatingHitRegions::regionOf(bool paintedOnly) const
{
    QRegion all;
    // The pixels whose centres lie in [from, to] along one axis.
    const auto span = [](double from, double to) {
        return std::pair<int, int>(int(std::ceil(from - 0.5)), int(std::floor(to - 0.5)));
    };
    QList<QRect> rows;
    for (const auto& shape : shapes) {
        if (paintedOnly && !shape.painted)
            continue;
        const QRectF& r = shape.rect;
        const double radius =
            std::max(0.0, std::min({shape.cornerRadius, r.width() / 2, r.height() / 2}));
        const auto [left, right] = span(r.left(), r.right());
        const auto [top, bottom] = span(r.top(), r.bottom());
        if (left > right || top > bottom)
            continue;
        // The rounded rows above and below one by one, the straight middle in one piece: top to
        // bottom and apart, so they make the shape's region at once (a union row by row
        // took a millisecond for a panel of many regions at each opening).
        const auto [midTop, midBottom] = span(r.top() + radius, r.bottom() - radius);
        rows.clear();
        const auto row = [&](int y) {
            const double cy = y + 0.5;
            const double k = radius - std::min(cy - r.top(), r.bottom() - cy);
            const double inset = radius - std::sqrt(std::max(0.0, radius * radius - k * k));
            const auto [first, last] = span(r.left() + inset, r.right() - inset);
            if (first <= last)
                rows << QRect(first, y, last - first + 1, 1);
        };
        for (int y = top; y <= bottom && y < midTop; ++y)
            row(y);
        if (midTop <= midBottom)
            rows << QRect(QPoint(left, midTop), QPoint(right, midBottom));
        for (int y = std::max(top, midBottom + 1); y <= bottom; ++y)
            row(y);
        QRegion one;
        one.setRects(rows.constData(), int(rows.size()));
        all += one;
    }
    return all;
}

void FloatingHitRegions::setShape(const QString& id, const QRectF& rect, double cornerRadius,
                                  bool painted)
{
    if (rect.isEmpty()) {
        shapes.remove(id);
        return;
    }
    shapes.insert(id, {rect, cornerRadius, painted});
}
