#pragma once

#include <QHash>
#include <QPointF>
#include <QRectF>
#include <QRegion>
#include <QString>

// The parts of a panel's content that take the mouse: one rounded rectangle per registering
// view, keyed by the view's identifier, in the content's own coordinates (top-left origin, y
// down). Everywhere else the panel lets clicks through. One instance per panel, shared by the
// panel and every view inside it (`FloatingPanel::of(view)->regions()`); main thread only.
class FloatingHitRegions final {
public:
    struct Shape {
        QRectF rect;
        double cornerRadius = 0;
        // False for an area that takes the mouse over nothing the panel draws (a header's drag
        // area between its controls).
        bool painted = true;
        bool operator==(const Shape&) const = default;
    };

    QHash<QString, Shape> shapes;

    // True inside at least one shape; a point in the cut-away corner of a rounded shape is
    // outside, and a radius above half the shorter side is taken as that half (a capsule).
    bool contains(QPointF point) const;
    // The union of the shapes on whole pixels, for the window system: a pixel belongs when
    // `contains` holds for its centre.
    QRegion region() const;
    // The same for the painted shapes only: the window's plates, all of it a window system
    // without a compositor shows.
    QRegion paintedRegion() const;

    void setShape(const QString& id, const QRectF& rect, double cornerRadius, bool painted = true);
    void removeShape(const QString& id) { shapes.remove(id); }

private:
    QRegion regionOf(bool paintedOnly) const;
};
