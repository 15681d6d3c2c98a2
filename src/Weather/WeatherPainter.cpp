#include "Weather/WeatherPainter.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <tuple>
#include <vector>

using namespace WeatherForecastKit;

namespace {

constexpr double pi = std::numbers::pi;

QColor rgb(double r, double g, double b, double alpha = 1)
{
    return QColor::fromRgbF(float(std::clamp(r, 0.0, 1.0)), float(std::clamp(g, 0.0, 1.0)),
                            float(std::clamp(b, 0.0, 1.0)), float(std::clamp(alpha, 0.0, 1.0)));
}
QColor rgb(const SkyColor& c, double alpha = 1)
{
    return rgb(c.red, c.green, c.blue, alpha);
}
QColor withAlpha(QColor c, double alpha)
{
    c.setAlphaF(float(std::clamp(alpha, 0.0, 1.0)));
    return c;
}

const QColor sunColor = rgb(1.0, 0.87, 0.55);
const QColor moonColor = rgb(0.98, 0.96, 0.88);
const QColor rainColor = rgb(0.76, 0.87, 1.0);

// A radial gradient that runs from radius r0 to r1 around `center`, the colours spaced evenly
// over that ring unless `locations` are given; the end colours continue beyond both ends.
QRadialGradient radial(QPointF center, double r0, double r1, const QList<QColor>& colors,
                       const QList<double>& locations = {})
{
    QRadialGradient gradient(center, r1);
    if (r1 <= 0)
        return gradient;
    const double start = r0 / r1;
    if (start > 0)
        gradient.setColorAt(0, colors.first());
    for (int i = 0; i < colors.size(); ++i) {
        const double l = locations.isEmpty() ? double(i) / std::max<qsizetype>(colors.size() - 1, 1)
                                             : locations[i];
        gradient.setColorAt(start + l * (1 - start), colors[i]);
    }
    return gradient;
}

QRectF circle(QPointF center, double r)
{
    return {center.x() - r, center.y() - r, 2 * r, 2 * r};
}

void fillCircle(QPainter& p, QPointF center, double r, const QBrush& brush)
{
    p.setPen(Qt::NoPen);
    p.setBrush(brush);
    p.drawEllipse(circle(center, r));
}

// The strength of the sun's halo, pulsing slowly.
double haloStrength(const SceneFrame& f)
{
    return f.still ? 0.54 : 0.5 + 0.08 * (0.5 + 0.5 * std::sin(0.7 * f.t));
}

// The halo's gradient runs from the strength g at r through 0.12 at 4r to clear at 7r. Its
// alpha is g·A + B, with A falling from 1 at r to 0 at 4r and B the rest (0 at r, 0.12 at 4r,
// 0 at 7r): B never changes, so it is drawn once with the sky. Over B, the pulse adds the
// alpha g·A / (1 − B), which draws g·A + B in all.
void haloSteadyPart(QPainter& p, QPointF c, double r)
{
    fillCircle(p, c, 7 * r,
               radial(c, r, 7 * r,
                      {withAlpha(sunColor, 0), withAlpha(sunColor, 0.12), withAlpha(sunColor, 0)}));
}

void haloPulse(QPainter& p, QPointF c, double r)
{
    QRadialGradient gradient(c, 4 * r);
    gradient.setColorAt(0, sunColor);
    constexpr int steps = 48;
    for (int i = 0; i <= steps; ++i) {
        const double x = double(i) / steps;
        // From r to 4r of the 4r radius.
        gradient.setColorAt(0.25 + 0.75 * x, withAlpha(sunColor, (1 - x) / (1 - 0.12 * x)));
    }
    fillCircle(p, c, 4 * r, gradient);
}

void sunRays(QPainter& p, const SceneFrame& f, QPointF c, double r)
{
    const double w = f.size.width();
    const double turn = f.still ? 0 : 0.035 * f.t;
    for (int i = 0; i < 6; ++i) {
        const double theta = 2 * pi * i / 6 + 0.4 + turn;
        const double q =
            f.still ? 0.165 : 0.13 + 0.07 * (0.5 + 0.5 * std::sin(1.7 * i + 0.8 * f.t));
        // The ray reaches 1.3 w, but its gradient is clear from 0.85 w on: the part beyond
        // draws nothing and is left out.
        const double reach = 0.85 * w;
        const QPointF ray[] = {
            c, c + QPointF(reach * std::cos(theta - 0.07), reach * std::sin(theta - 0.07)),
            c + QPointF(reach * std::cos(theta + 0.07), reach * std::sin(theta + 0.07))};
        // Along so narrow a wedge the distance from the centre is its run along the axis (to
        // within 0.3 %), so a linear gradient draws the radial one at a fraction of its cost.
        const QPointF axis(std::cos(theta), std::sin(theta));
        QLinearGradient fade(c + axis * r, c + axis * reach);
        fade.setColorAt(0, withAlpha(sunColor, q));
        fade.setColorAt(1, withAlpha(sunColor, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(fade);
        WeatherBands::fillConvex(p, QPolygonF({ray[0], ray[1], ray[2]}));
    }
}

void sunCore(QPainter& p, QPointF c, double r)
{
    fillCircle(p, c, 1.8 * r,
               radial(c, 0.8 * r, 1.8 * r, {rgb(1, 1, 1, 0.55), withAlpha(sunColor, 0)}));
    fillCircle(p, c, r,
               radial(c - QPointF(0.25 * r, 0.25 * r), 0, 1.2 * r,
                      {rgb(1.0, 0.99, 0.90), rgb(1.0, 0.86, 0.42)}));
}

void sunlight(QPainter& p, const SceneFrame& f, QPointF c, double r)
{
    const double g = haloStrength(f);
    fillCircle(p, c, 7 * r,
               radial(c, r, 7 * r,
                      {withAlpha(sunColor, g), withAlpha(sunColor, 0.12), withAlpha(sunColor, 0)}));
    sunRays(p, f, c, r);
    sunCore(p, c, r);
}

void skyGradient(QPainter& p, const WeatherSky& sky, QSizeF size)
{
    QLinearGradient gradient(0, 0, 0, size.height());
    for (int i = 0; i < 3; ++i)
        gradient.setColorAt(i / 2.0, rgb(sky.stops[std::size_t(i)]));
    p.fillRect(QRectF(QPointF(0, 0), size), gradient);
}

// Draws a cached image of device pixels at `at` (device pixels of the painter's space).
void blit(QPainter& p, const QImage& image, QPoint at, double ratio)
{
    p.drawImage(QPointF(at) / ratio, image);
}

void moon(QPainter& p, QPointF c, double r)
{
    fillCircle(
        p, c, 4 * r,
        radial(c, 0.8 * r, 4 * r,
               {withAlpha(moonColor, 0.24), withAlpha(moonColor, 0.06), withAlpha(moonColor, 0)}));
    QPainterPath disc;
    disc.addEllipse(circle(c, r));
    QPainterPath bite;
    bite.addEllipse(circle(c + QPointF(0.55 * r, -0.15 * r), r));
    QLinearGradient shade(c - QPointF(r, r), c + QPointF(r, r));
    shade.setColorAt(0, moonColor);
    shade.setColorAt(1, rgb(0.92, 0.86, 0.66));
    p.fillPath(disc.subtracted(bite), shade);
}

void drawStars(QPainter& p, const QList<Star>& stars)
{
    for (const Star& star : stars) {
        fillCircle(p, star.center, star.radius, rgb(1.0, 0.98, 0.92, star.brightness));
        if (star.glows)
            fillCircle(p, star.center, 3 * star.radius,
                       radial(star.center, 0, 3 * star.radius,
                              {rgb(1, 1, 1, 0.18 * star.brightness), rgb(1, 1, 1, 0)}));
    }
}

void drawPrecipitation(QPainter& p, const QList<Precipitation>& elements)
{
    for (const Precipitation& e : elements) {
        if (e.flake) {
            fillCircle(p, e.position, e.radius, rgb(1, 1, 1, e.opacity));
        } else {
            p.setPen(QPen(withAlpha(rainColor, e.opacity), e.width, Qt::SolidLine, Qt::RoundCap,
                          Qt::MiterJoin));
            p.drawLine(e.position, e.end);
        }
    }
}

void drawWind(QPainter& p, const QList<WindStreak>& streaks)
{
    p.setBrush(Qt::NoBrush);
    for (const WindStreak& s : streaks) {
        QPainterPath path(s.start);
        path.quadTo(s.control, s.end);
        p.setPen(QPen(rgb(1, 1, 1, s.opacity), 1.4, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin));
        p.drawPath(path);
    }
}

void bolt(QPainter& p, QPointF from, double unit, double strength)
{
    const double g = 0.55 * unit;
    p.save();
    p.setOpacity(std::clamp(strength, 0.0, 1.0));
    p.setPen(Qt::NoPen);
    p.setBrush(radial(from + QPointF(0, 0.5 * g), 0, g,
                      {rgb(1.0, 0.9, 0.55, 0.4), rgb(1.0, 0.9, 0.55, 0)}));
    p.drawEllipse(QRectF(from.x() - g, from.y() - 0.2 * g, 2 * g, 1.6 * g));
    p.setBrush(rgb(1.0, 0.9, 0.4));
    p.drawPolygon(QPolygonF(boltPolygon(from, unit)));
    p.restore();
}

double ramp(double y, double y0, double y1)
{
    return std::clamp((y - y0) / (y1 - y0), 0.0, 1.0);
}

} // namespace

SceneFrame WeatherPainter::frame() const
{
    return {scene, t, still, size, unit, focus, dark, seed};
}

// The three shading fills (a black top shade to 0.32 h, a black bottom shade from 0.42 h, a
// white top light to 0.3 h) composed into one grey overlay per height, so the frame blends
// its whole area once instead of three times: over a colour C the three give
// C (1 − a)(1 − b)(1 − c) + c, which is one overlay of alpha 1 − (1 − a)(1 − b)(1 − c) and
// grey c / alpha.
void WeatherPainter::shade(QPainter& p, const Shading& s) const
{
    const double h = size.height();
    QLinearGradient g(0, 0, 0, h);
    constexpr int steps = 50;
    for (int i = 0; i <= steps; ++i) {
        const double y = h * i / steps;
        const double top = s.top * (1 - ramp(y, 0, 0.32 * h));
        const double bottom = s.bottom * ramp(y, 0.42 * h, h);
        const double light = s.light * (1 - ramp(y, 0, 0.3 * h));
        const double alpha = 1 - (1 - top) * (1 - bottom) * (1 - light);
        const double grey = alpha > 0 ? light / alpha : 0;
        g.setColorAt(double(i) / steps, rgb(grey, grey, grey, alpha));
    }
    p.fillRect(QRectF(QPointF(0, 0), size), g);
}

void WeatherPainter::layer(QPainter& p, const QImage& image, const std::optional<QImage>& flipped,
                           double offset, bool mirror) const
{
    const double width = image.width() / scale;
    double x = offset - margin;
    const QImage* drawn = &image;
    if (mirror) {
        if (!flipped) {
            p.save();
            p.translate(size.width(), 0);
            p.scale(-1, 1);
            p.drawImage(QRectF(x, 0, width, image.height() / scale), image);
            p.restore();
            return;
        }
        // Drawn through the mirror at x, the layer covers size.width − x − width unmirrored.
        x = size.width() - x - (layerWidth > 0 ? layerWidth : width);
        drawn = &*flipped;
    }
    // On whole device pixels the layer is copied instead of resampled.
    const double ratio = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    const QTransform& t = p.worldTransform();
    if (t.type() <= QTransform::TxScale && t.m11() > 0 && t.m22() > 0) {
        const double pixel = 1 / (ratio * t.m11());
        x = std::round((x + t.dx() / t.m11()) / pixel) * pixel - t.dx() / t.m11();
    }
    p.drawImage(QRectF(x, 0, width, image.height() / scale), *drawn);
}

void WeatherPainter::paint(QPainter& p) const
{
    const SceneFrame f = frame();
    const double w = size.width();
    const double h = size.height();
    const double u = unit;
    const QPointF fc = focus.center();
    const WeatherSky sky(scene, dark);
    using Kind = WeatherScene::Kind;

    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);

    const double ratio = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    const WeatherSkyImages* images = steady && steady->ratio == ratio ? steady.get() : nullptr;
    if (images)
        blit(p, images->background, {0, 0}, ratio);
    else
        skyGradient(p, sky, size);

    if (const int count = starCount(f))
        drawStars(p, stars(f, count));
    if (const auto body = celestial(f)) {
        if (body->body == Celestial::Body::moon) {
            moon(p, body->center, body->radius);
        } else if (images) {
            p.save();
            p.setOpacity(haloStrength(f));
            blit(p, images->pulse, images->pulseAt, ratio);
            p.restore();
            sunRays(p, f, body->center, body->radius);
            blit(p, images->core, images->coreAt, ratio);
        } else {
            sunlight(p, f, body->center, body->radius);
        }
    }

    const double flash = lightning(f);
    if (flash > 0)
        p.fillRect(QRectF(0, 0, w, h),
                   radial(fc, 0, w, {rgb(0.8, 0.8, 1.0, 0.35 * flash), rgb(0.8, 0.8, 1.0, 0)}));

    const bool mirror = mirrored(scene, seed);
    const bool falls = WeatherScene::isPrecipitating(scene.kind);
    if (far)
        layer(p, *far, farMirrored, farLayerOffset(f, margin), mirror);
    if (falls)
        drawPrecipitation(p, precipitation(f, true));
    if (near)
        layer(p, *near, nearMirrored, nearLayerOffset(f, margin), mirror);
    if (falls) {
        drawPrecipitation(p, precipitation(f, false));
        if (scene.kind == Kind::storm && (flash > 0 || still))
            bolt(p, fc + QPointF(0.08 * u, 0.3 * u), u, still ? 1.0 : flash);
    }
    if (scene.kind == Kind::wind)
        drawWind(p, windStreaks(f));

    if (images)
        blit(p, images->shading, {0, 0}, ratio);
    else
        shade(p, shading(scene, dark));
    p.restore();
}

namespace {

struct SkyKey {
    QString kind;
    bool night = false;
    bool peeking = false;
    bool dark = false;
    double w = 0;
    double h = 0;
    double unit = 0;
    double fx = 0;
    double fy = 0;
    double fw = 0;
    double fh = 0;
    double ratio = 1;
    friend bool operator==(const SkyKey&, const SkyKey&) = default;
};

// A transparent image of device pixels covering `rect` (in points) with a pixel to spare,
// and its place in device pixels.
std::pair<QImage, QPoint> canvasFor(QRectF rect, double ratio)
{
    const QRect pixels(
        QPoint(int(std::floor(rect.left() * ratio)) - 1, int(std::floor(rect.top() * ratio)) - 1),
        QPoint(int(std::ceil(rect.right() * ratio)) + 1,
               int(std::ceil(rect.bottom() * ratio)) + 1));
    QImage image(pixels.size(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    return {image, pixels.topLeft()};
}

// A painter on `image` whose points are those of the frame.
void beginAt(QPainter& p, QImage& image, QPoint at, double ratio)
{
    p.begin(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.translate(-QPointF(at) / ratio);
}

constexpr int skyCacheLimit = 32;

} // namespace

std::shared_ptr<const WeatherSkyImages> WeatherSkyImages::images(const WeatherScene& scene,
                                                                 QSizeF size, double unit,
                                                                 QRectF focus, bool dark,
                                                                 double ratio)
{
    // Oldest first; a card shows one entry over and over, so a short list does.
    static QList<QPair<SkyKey, std::shared_ptr<const WeatherSkyImages>>> cache;
    const SkyKey key{WeatherScene::kindName(scene.kind),
                     scene.night,
                     scene.peeking,
                     dark,
                     size.width(),
                     size.height(),
                     unit,
                     focus.x(),
                     focus.y(),
                     focus.width(),
                     focus.height(),
                     ratio};
    for (const auto& [k, images] : cache) {
        if (k == key)
            return images;
    }
    const QSize pixels(int(std::ceil(size.width() * ratio)), int(std::ceil(size.height() * ratio)));
    if (pixels.isEmpty() || !std::isfinite(ratio) || ratio <= 0 || pixels.width() > 16384 ||
        pixels.height() > 16384)
        return nullptr;

    auto result = std::make_shared<WeatherSkyImages>();
    result->ratio = ratio;
    const WeatherPainter painter{scene, {}, {}, 2, 0, 0, true, size, unit, focus, dark, 0};
    const SceneFrame f = painter.frame();
    const WeatherSky sky(scene, dark);
    const auto body = celestial(f);
    const bool sun = body && body->body == Celestial::Body::sun;

    QPainter p;
    result->background = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    result->background.setDevicePixelRatio(ratio);
    // A size between pixels leaves the last row and column partly covered.
    result->background.fill(Qt::transparent);
    beginAt(p, result->background, {0, 0}, ratio);
    skyGradient(p, sky, size);
    if (sun)
        haloSteadyPart(p, body->center, body->radius);
    p.end();

    if (sun) {
        const QPointF c = body->center;
        const double r = body->radius;
        std::tie(result->pulse, result->pulseAt) = canvasFor(circle(c, 4 * r), ratio);
        beginAt(p, result->pulse, result->pulseAt, ratio);
        haloPulse(p, c, r);
        p.end();
        std::tie(result->core, result->coreAt) = canvasFor(circle(c, 1.8 * r), ratio);
        beginAt(p, result->core, result->coreAt, ratio);
        sunCore(p, c, r);
        p.end();
    }

    result->shading = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    result->shading.setDevicePixelRatio(ratio);
    result->shading.fill(Qt::transparent);
    beginAt(p, result->shading, {0, 0}, ratio);
    painter.shade(p, WeatherForecastKit::shading(scene, dark));
    p.end();

    if (cache.size() >= skyCacheLimit)
        cache.removeFirst();
    cache.append({key, result});
    return result;
}

void CloudTexturePainter::paint(QPainter& painter, double pixelRatio) const
{
    const CloudLayout layout = cloudLayout(scene, size, cardSize, near);
    auto tone = [this](CloudTone t) {
        switch (t) {
        case CloudTone::lit:
            return rgb(sky.lit);
        case CloudTone::body:
            return rgb(sky.body);
        case CloudTone::shade:
            break;
        }
        return rgb(sky.shade);
    };
    const QSize pixels(qCeil(size.width() * pixelRatio), qCeil(size.height() * pixelRatio));

    for (const CloudGroup& group : layout.groups) {
        QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            p.scale(pixelRatio, pixelRatio);
            p.setPen(Qt::NoPen);
            for (const CloudPuff& puff : group.puffs) {
                const QColor c = tone(puff.tone);
                p.save();
                p.translate(puff.x, puff.y);
                p.rotate(puff.angleDegrees);
                p.scale(1, puff.scaleY);
                p.setBrush(radial(
                    {0, 0}, 0, puff.radius,
                    {withAlpha(c, puff.alpha), withAlpha(c, 0.8 * puff.alpha), withAlpha(c, 0)},
                    {0, 0.45, 1}));
                p.drawEllipse(circle({0, 0}, puff.radius));
                p.restore();
            }
            for (const RainShaft& s : group.shafts) {
                QPainterPath quad;
                quad.moveTo(s.x - s.halfWidth, s.top);
                quad.lineTo(s.x + s.halfWidth, s.top);
                quad.lineTo(s.x + s.halfWidth - s.lean, s.bottom);
                quad.lineTo(s.x - s.halfWidth - s.lean, s.bottom);
                quad.closeSubpath();
                QLinearGradient fade(s.x, s.top, s.x, s.fadeEnd);
                fade.setColorAt(0, rgb(sky.shade, 0.55));
                fade.setColorAt(1, rgb(sky.shade, 0));
                p.fillPath(quad, fade);
            }
        }
        WeatherImageBlur::blur(image, group.blurRadius * pixelRatio);
        painter.save();
        painter.setOpacity(group.opacity);
        painter.drawImage(QRectF(QPointF(0, 0), size), image);
        painter.restore();
    }
    if (layout.haze) {
        const HazeBand band = *layout.haze;
        QLinearGradient g(0, band.y0, 0, band.y1);
        g.setColorAt(0, rgb(sky.haze, 0));
        g.setColorAt(1, rgb(sky.haze, band.alpha));
        painter.fillRect(QRectF(0, band.y0, size.width(), size.height() - band.y0), g);
    }
}

namespace WeatherBands {

namespace {

// The part of a convex polygon between two heights (a convex polygon again).
QPolygonF between(const QPolygonF& polygon, double top, double bottom)
{
    const auto cut = [](const QPolygonF& in, double y, bool keepBelow) {
        QPolygonF out;
        for (qsizetype i = 0; i < in.size(); ++i) {
            const QPointF a = in[i];
            const QPointF b = in[(i + 1) % in.size()];
            const bool inA = keepBelow ? a.y() >= y : a.y() <= y;
            const bool inB = keepBelow ? b.y() >= y : b.y() <= y;
            if (inA)
                out << a;
            if (inA != inB)
                out << QPointF(a.x() + (b.x() - a.x()) * (y - a.y()) / (b.y() - a.y()), y);
        }
        return out;
    };
    return cut(cut(polygon, top, true), bottom, false);
}

// Spans one fill may hand the raster engine before it splits the fill over its thread pool,
// whose hand-offs cost far more than these small fills themselves.
constexpr double spansPerFill = 60;

} // namespace

void fillConvex(QPainter& p, const QPolygonF& polygon)
{
    const QTransform& device = p.deviceTransform();
    const QRectF bounds = device.map(polygon).boundingRect();
    if (polygon.size() < 3 || device.type() > QTransform::TxScale || device.m22() <= 0 ||
        !bounds.isValid() || bounds.height() > 16384) {
        p.drawConvexPolygon(polygon);
        return;
    }
    // Each row of pixels holds a span or two inside and one per pixel its edges cross.
    const double spansPerRow = 4 + 2 * bounds.width() / std::max(bounds.height(), 1.0);
    const int rows = std::max(1, int(spansPerFill / spansPerRow));
    if (bounds.height() <= rows) {
        p.drawConvexPolygon(polygon);
        return;
    }
    // Cut on whole device rows, so that every pixel's coverage comes from one piece.
    for (double y = std::floor(bounds.top()); y < bounds.bottom(); y += rows) {
        const QPolygonF piece = between(polygon, (y - device.dy()) / device.m22(),
                                        (y + rows - device.dy()) / device.m22());
        if (piece.size() >= 3)
            p.drawConvexPolygon(piece);
    }
}

} // namespace WeatherBands

namespace WeatherImageBlur {

namespace {

// Widths of three box filters whose sequence approximates a Gaussian of `sigma`.
std::array<int, 3> boxRadii(double sigma)
{
    const int n = 3;
    const double ideal = std::sqrt(12 * sigma * sigma / n + 1);
    int lower = int(std::floor(ideal));
    if (lower % 2 == 0)
        --lower;
    const int upper = lower + 2;
    const double m =
        (12 * sigma * sigma - n * lower * lower - 4 * n * lower - 3 * n) / (-4.0 * lower - 4);
    const int count = int(std::round(m));
    std::array<int, 3> radii{};
    for (int i = 0; i < n; ++i)
        radii[std::size_t(i)] = ((i < count ? lower : upper) - 1) / 2;
    return radii;
}

// One box pass along a line of `count` pixels `step` apart; beyond the ends is transparent.
void boxLine(quint32* line, int count, qsizetype step, int radius, std::vector<quint32>& copy)
{
    copy.resize(std::size_t(count));
    for (int i = 0; i < count; ++i)
        copy[std::size_t(i)] = line[i * step];
    const int width = 2 * radius + 1;
    int sums[4] = {0, 0, 0, 0};
    auto add = [&](int index, int sign) {
        if (index < 0 || index >= count)
            return;
        const quint32 px = copy[std::size_t(index)];
        sums[0] += sign * int(px >> 24);
        sums[1] += sign * int((px >> 16) & 0xFF);
        sums[2] += sign * int((px >> 8) & 0xFF);
        sums[3] += sign * int(px & 0xFF);
    };
    for (int j = -radius; j <= radius; ++j)
        add(j, 1);
    for (int i = 0; i < count; ++i) {
        line[i * step] = (quint32(sums[0] / width) << 24) | (quint32(sums[1] / width) << 16) |
                         (quint32(sums[2] / width) << 8) | quint32(sums[3] / width);
        add(i - radius, -1);
        add(i + radius + 1, 1);
    }
}

} // namespace

void blur(QImage& image, double sigma)
{
    if (sigma < 0.5 || image.isNull())
        return;
    if (image.format() != QImage::Format_ARGB32_Premultiplied)
        image.convertTo(QImage::Format_ARGB32_Premultiplied);
    const int w = image.width();
    const int h = image.height();
    const qsizetype stride = image.bytesPerLine() / 4;
    auto* pixels = reinterpret_cast<quint32*>(image.bits());
    std::vector<quint32> copy;
    for (const int radius : boxRadii(sigma)) {
        if (radius <= 0)
            continue;
        for (int y = 0; y < h; ++y)
            boxLine(pixels + y * stride, w, 1, radius, copy);
        for (int x = 0; x < w; ++x)
            boxLine(pixels + x, h, stride, radius, copy);
    }
}

} // namespace WeatherImageBlur
