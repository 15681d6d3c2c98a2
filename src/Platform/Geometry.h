#pragma once

#include <QPointF>
#include <QRectF>
#include <QString>

namespace Platform {

// Screen geometry in the app's own space: y grows upwards, the origin is the bottom-left
// corner of the primary screen. Placement and the self-check formulas are written in it; Qt's
// y-down global space is reached only through `ScreenSpace`.
struct ScreenPoint {
    double x = 0;
    double y = 0;
    friend bool operator==(const ScreenPoint&, const ScreenPoint&) = default;
};

struct ScreenSize {
    double width = 0;
    double height = 0;
    friend bool operator==(const ScreenSize&, const ScreenSize&) = default;
};

struct ScreenRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    double minX() const { return x; }
    double maxX() const { return x + width; }
    double minY() const { return y; }
    double maxY() const { return y + height; }
    double midX() const { return x + width / 2; }
    double midY() const { return y + height / 2; }
    bool isEmpty() const { return width <= 0 || height <= 0; }
    bool contains(ScreenPoint p) const
    {
        return p.x >= x && p.x < maxX() && p.y >= y && p.y < maxY();
    }
    bool intersects(const ScreenRect& o) const;
    ScreenRect insetBy(double dx, double dy) const
    {
        return {x + dx, y + dy, width - 2 * dx, height - 2 * dy};
    }
    // "{{x, y}, {w, h}}", numbers without a fraction when they are whole.
    QString description() const;
    friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

// The one conversion between the y-up space and Qt's global y-down space. `primary` is the
// primary screen's geometry in Qt's space.
namespace ScreenSpace {
QRectF toQt(const ScreenRect& rect, const QRectF& primary);
ScreenRect fromQt(const QRectF& rect, const QRectF& primary);
QPointF toQt(ScreenPoint point, const QRectF& primary);
ScreenPoint fromQt(QPointF point, const QRectF& primary);
QString number(double value);
} // namespace ScreenSpace

} // namespace Platform
