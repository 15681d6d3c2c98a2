#pragma once

#include "WeatherForecastKit/WeatherScene.h"

#include <QImage>
#include <QPoint>
#include <QPolygonF>
#include <QRectF>
#include <QSizeF>

#include <memory>
#include <optional>

class QPainter;

// What of a scene's frames stays the same from one frame to the next, drawn once per kind,
// appearance, size, unit, focus and pixel ratio, then only copied: the sky with the steady
// part of the sun's halo under everything, the pulsing part of the halo at full strength (each
// frame draws it at the pulse's strength), the sun's glow and disc over its rays, and the
// shading over all. A frame drawn with them is the frame drawn without, to rounding. Images
// are in device pixels at `ratio`, placed on whole device pixels. Main thread only.
struct WeatherSkyImages {
    double ratio = 1;
    QImage background;
    QImage pulse;
    QPoint pulseAt;
    QImage core;
    QPoint coreAt;
    QImage shading;

    // The cached images (a few dozen entries at most; the oldest go first), or fresh ones.
    static std::shared_ptr<const WeatherSkyImages>
    images(const WeatherForecastKit::WeatherScene& scene, QSizeF size, double unit, QRectF focus,
           bool dark, double ratio);
};

// Draws one frame of the weather scene: the sky, the sun, moon and stars, the two prepared
// cloud layers drifting sideways, rain and snow, the flash and the bolt, wind streaks and the
// shading. Built afresh for every frame by `WeatherSceneBackground` (and by the benchmark);
// where each element sits comes from WeatherForecastKit's scene maths.
struct WeatherPainter {
    WeatherForecastKit::WeatherScene scene;
    std::optional<QImage> far;
    std::optional<QImage> near;
    double scale = 2;
    double margin = 0;
    double t = 0;
    bool still = false;
    QSizeF size;
    double unit = 0;
    QRectF focus;
    bool dark = false;
    double seed = 0;
    // The layers already mirrored, when the caller has them: a mirrored frame then copies
    // them instead of drawing through a flipped transform.
    std::optional<QImage> farMirrored = {};
    std::optional<QImage> nearMirrored = {};
    // The frame's steady parts, when the caller has them for this scene at the painter's
    // pixel ratio; without them every part is drawn afresh.
    std::shared_ptr<const WeatherSkyImages> steady = {};
    // The layers' width in points where it is not their images' (copies scaled to another
    // ratio round it up to whole pixels); the mirrored layers are placed by it.
    double layerWidth = 0;

    void paint(QPainter& painter) const;

private:
    friend struct WeatherSkyImages;
    WeatherForecastKit::SceneFrame frame() const;
    void layer(QPainter& painter, const QImage& image, const std::optional<QImage>& flipped,
               double offset, bool mirror) const;
    void shade(QPainter& painter, const WeatherForecastKit::Shading& shading) const;
};

// Draws the content of one cloud layer (far or near) once, when `WeatherCloudLayers` prepares
// a cache entry: the blurred wisps, blob fields, cumuli, mist bands and rain shafts of the
// layer's layout, then its haze band. The painter is in points on a canvas of `size`.
struct CloudTexturePainter {
    using RNG = WeatherForecastKit::CloudRNG;

    WeatherForecastKit::WeatherScene scene;
    WeatherForecastKit::WeatherSky sky;
    QSizeF size;
    QSizeF cardSize;
    double margin = 0;
    bool near = false;

    // `pixelRatio` is the pixels per point of the image the painter draws on; the blurs are
    // made at that resolution.
    void paint(QPainter& painter, double pixelRatio) const;
};

namespace WeatherBands {
// Fills a convex polygon with the painter's brush as `drawConvexPolygon` does, in bands of
// whole device rows small enough that the raster engine fills each on this thread.
void fillConvex(QPainter& painter, const QPolygonF& polygon);
} // namespace WeatherBands

namespace WeatherImageBlur {
// A Gaussian-like blur of `sigma` pixels over a premultiplied ARGB image (three box passes
// each way), in place.
void blur(QImage& image, double sigma);
} // namespace WeatherImageBlur
