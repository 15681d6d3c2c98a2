#include "Weather/WeatherCloudLayers.h"

#include "Weather/WeatherPainter.h"

#include <QHash>
#include <QPainter>

#include <cmath>

using namespace WeatherForecastKit;

namespace {

struct Key {
    QString kind;
    bool night = false;
    bool dark = false;
    int w = 0;
    int h = 0;
    friend bool operator==(const Key&, const Key&) = default;
};

size_t qHash(const Key& key, size_t seed = 0)
{
    return qHashMulti(seed, key.kind, key.night, key.dark, key.w, key.h);
}

int wholePoints(double length)
{
    // Lengths from a layout are finite and small; anything else draws nothing.
    return std::isfinite(length) ? int(std::clamp(std::trunc(length), 0.0, 16384.0)) : 0;
}

std::optional<QImage> render(const CloudTexturePainter& painter)
{
    const double ratio = 2;
    const QSize pixels(int(std::ceil(painter.size.width() * ratio)),
                       int(std::ceil(painter.size.height() * ratio)));
    if (pixels.isEmpty())
        return std::nullopt;
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return std::nullopt;
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(ratio, ratio);
        painter.paint(p, ratio);
    }
    return image;
}

} // namespace

const WeatherCloudLayers& WeatherCloudLayers::layers(const WeatherScene& scene, QSizeF size,
                                                     bool dark)
{
    static QHash<Key, WeatherCloudLayers> cache;
    const Key key{WeatherScene::kindName(scene.kind), scene.night, dark, wholePoints(size.width()),
                  wholePoints(size.height())};
    if (const auto found = cache.constFind(key); found != cache.constEnd())
        return *found;

    WeatherCloudLayers result;
    result.margin = cloudMargin(size.width());
    const QSizeF canvas(size.width() + 2 * result.margin, size.height());
    const WeatherSky sky(scene, dark);
    if (hasFarLayer(scene.kind))
        result.far = render({scene, sky, canvas, size, result.margin, false});
    if (hasNearLayer(scene.kind))
        result.near = render({scene, sky, canvas, size, result.margin, true});
    if (result.far)
        result.width = result.far->width() / result.scale;
    else if (result.near)
        result.width = result.near->width() / result.scale;
    if (result.far)
        result.farMirrored = result.far->mirrored(true, false);
    if (result.near)
        result.nearMirrored = result.near->mirrored(true, false);
    return *cache.insert(key, result);
}

namespace {

// `image` (of `scale` pixels per point) drawn at `ratio` as a frame would draw it.
std::optional<QImage> rescaled(const std::optional<QImage>& image, double scale, double ratio)
{
    if (!image)
        return std::nullopt;
    const QSizeF points = QSizeF(image->size()) / scale;
    QImage result(
        QSize(int(std::ceil(points.width() * ratio)), int(std::ceil(points.height() * ratio))),
        QImage::Format_ARGB32_Premultiplied);
    if (result.isNull())
        return std::nullopt;
    result.fill(Qt::transparent);
    QPainter p(&result);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRectF(QPointF(0, 0), points * ratio), *image);
    return result;
}

} // namespace

const WeatherCloudLayers& WeatherCloudLayers::layers(const WeatherScene& scene, QSizeF size,
                                                     bool dark, double ratio)
{
    const WeatherCloudLayers& full = layers(scene, size, dark);
    if (!std::isfinite(ratio) || ratio <= 0 || ratio == full.scale || ratio > 8)
        return full;
    static QHash<QPair<Key, double>, WeatherCloudLayers> cache;
    const QPair<Key, double> key{Key{WeatherScene::kindName(scene.kind), scene.night, dark,
                                     wholePoints(size.width()), wholePoints(size.height())},
                                 ratio};
    if (const auto found = cache.constFind(key); found != cache.constEnd())
        return *found;
    WeatherCloudLayers result = full;
    result.scale = ratio;
    result.far = rescaled(full.far, full.scale, ratio);
    result.near = rescaled(full.near, full.scale, ratio);
    result.farMirrored = rescaled(full.farMirrored, full.scale, ratio);
    result.nearMirrored = rescaled(full.nearMirrored, full.scale, ratio);
    return *cache.insert(key, result);
}
