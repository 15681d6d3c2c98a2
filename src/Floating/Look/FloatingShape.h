#pragma once

#include <QPainterPath>
#include <QRectF>

class QImage;
class QPixmap;

// The outlines the floating surfaces and controls are drawn and hit-tested in: a rounded
// rectangle with continuous corners (the curvature eases into the straight edges instead of
// meeting them at a circular arc), a circle, a capsule or a plain rectangle.
struct FloatingShape {
    enum class Kind { continuousRoundedRect, circle, capsule, rectangle };
    Kind kind = Kind::continuousRoundedRect;
    double cornerRadius = 0;

    static FloatingShape roundedRect(double radius)
    {
        return {Kind::continuousRoundedRect, radius};
    }
    static FloatingShape circle() { return {Kind::circle, 0}; }
    static FloatingShape capsule() { return {Kind::capsule, 0}; }
    static FloatingShape rectangle() { return {Kind::rectangle, 0}; }

    QPainterPath path(const QRectF& rect) const;
    // The outline moved inwards by `inset` on every side, for strokes drawn inside the shape.
    QPainterPath insetPath(const QRectF& rect, double inset) const;
    // The corner radius a hit region of this shape in `rect` stores.
    double hitCornerRadius(const QRectF& rect) const;
};

// A rounded rectangle with continuous corners of radius `radius` (limited so that the
// corners of a small rectangle do not overlap).
QPainterPath continuousRoundedRect(const QRectF& rect, double radius);

// `image` cut to a square of `side` points (its aspect kept, centred) with corners of 4
// points, drawn at `devicePixelRatio` pixels a point so that it stays sharp on a dense screen.
QPixmap roundedSquareThumbnail(const QImage& image, int side, qreal devicePixelRatio = 1.0);
