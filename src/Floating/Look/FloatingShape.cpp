#include "Floating/Look/FloatingShape.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <algorithm>

#include <cmath>

namespace {

// A continuous corner spans about 1.53 radii along each edge and follows a superellipse whose
// curvature falls to zero where it meets the straight edges; its exponent puts the middle of
// the curve where a circular corner of the same radius has it.
constexpr double reach = 1.528;
constexpr double exponent = 3.25;
constexpr int segments = 16;

} // namespace

QPainterPath continuousRoundedRect(const QRectF& rect, double radius)
{
    QPainterPath path;
    if (rect.isEmpty())
        return path;
    const double extent =
        std::clamp(radius * reach, 0.0, std::min(rect.width(), rect.height()) / 2);
    if (extent <= 0) {
        path.addRect(rect);
        return path;
    }
    // Centres of the four superellipse quadrants and the signs that point to each corner,
    // clockwise from the top right (y grows downwards).
    const struct {
        QPointF centre;
        double sx, sy;
        double from; // starting angle of the quadrant, in quarter turns
    } quadrants[] = {
        {{rect.right() - extent, rect.top() + extent}, 1, -1, 1},
        {{rect.right() - extent, rect.bottom() - extent}, 1, 1, 0},
        {{rect.left() + extent, rect.bottom() - extent}, -1, 1, 1},
        {{rect.left() + extent, rect.top() + extent}, -1, -1, 0},
    };
    const auto superellipse = [](double c) {
        return std::copysign(std::pow(std::abs(c), 2.0 / exponent), c);
    };
    bool first = true;
    for (const auto& q : quadrants) {
        for (int i = 0; i <= segments; ++i) {
            // Top-right and bottom-left run from the vertical axis to the horizontal one,
            // the other two the other way round, so the outline stays clockwise.
            const double quarter = q.from == 1 ? 1.0 - double(i) / segments : double(i) / segments;
            const double t = quarter * M_PI / 2;
            const QPointF pt(q.centre.x() + q.sx * extent * superellipse(std::cos(t)),
                             q.centre.y() + q.sy * extent * superellipse(std::sin(t)));
            if (first)
                path.moveTo(pt);
            else
                path.lineTo(pt);
            first = false;
        }
    }
    path.closeSubpath();
    return path;
}

QPainterPath FloatingShape::path(const QRectF& rect) const
{
    QPainterPath result;
    switch (kind) {
    case Kind::continuousRoundedRect:
        return continuousRoundedRect(rect, cornerRadius);
    case Kind::circle: {
        const double side = std::min(rect.width(), rect.height());
        result.addEllipse(QRectF(rect.center() - QPointF(side / 2, side / 2), QSizeF(side, side)));
        return result;
    }
    case Kind::capsule: {
        const double r = std::min(rect.width(), rect.height()) / 2;
        result.addRoundedRect(rect, r, r);
        return result;
    }
    case Kind::rectangle:
        break;
    }
    result.addRect(rect);
    return result;
}

QPainterPath FloatingShape::insetPath(const QRectF& rect, double inset) const
{
    const QRectF inner = rect.adjusted(inset, inset, -inset, -inset);
    if (kind == Kind::continuousRoundedRect)
        return continuousRoundedRect(inner, std::max(0.0, cornerRadius - inset));
    return path(inner);
}

double FloatingShape::hitCornerRadius(const QRectF& rect) const
{
    switch (kind) {
    case Kind::continuousRoundedRect:
        return cornerRadius;
    case Kind::circle:
    case Kind::capsule:
        return std::min(rect.width(), rect.height()) / 2;
    case Kind::rectangle:
        break;
    }
    return 0;
}

QPixmap roundedSquareThumbnail(const QImage& image, int side, qreal devicePixelRatio)
{
    const int pixels = qRound(side * devicePixelRatio);
    const QImage scaled =
        image.scaled(pixels, pixels, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    QPixmap pixmap(pixels, pixels);
    pixmap.fill(Qt::transparent);
    {
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal radius = 4.0 * devicePixelRatio;
        QPainterPath clip;
        clip.addRoundedRect(QRectF(0, 0, pixels, pixels), radius, radius);
        painter.setClipPath(clip);
        painter.drawImage(
            QPointF((pixels - scaled.width()) / 2.0, (pixels - scaled.height()) / 2.0), scaled);
    }
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}
