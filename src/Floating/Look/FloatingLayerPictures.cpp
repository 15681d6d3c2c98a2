#include "Floating/Look/FloatingLayerPictures.h"

#include <QPaintDevice>
#include <QPainter>

#include <cmath>

namespace {

bool whole(double value)
{
    return std::abs(value - std::round(value)) < 1e-6;
}

} // namespace

DevicePlacement DevicePlacement::of(const QPainter& painter, const QRectF& rect)
{
    const QPaintDevice* device = painter.device();
    DevicePlacement placement;
    placement.ratio = device ? device->devicePixelRatioF() : 1.0;
    const QTransform transform = painter.deviceTransform();
    const QPointF at = transform.map(rect.topLeft());
    const QSizeF size = rect.size() * placement.ratio;
    placement.pixels = size.toSize();
    placement.aligned = device && transform.type() <= QTransform::TxScale &&
                        qFuzzyCompare(transform.m11(), placement.ratio) &&
                        qFuzzyCompare(transform.m22(), placement.ratio) && whole(at.x()) &&
                        whole(at.y()) && whole(size.width()) && whole(size.height());
    return placement;
}

FloatingLayerPictures& FloatingLayerPictures::shared()
{
    static FloatingLayerPictures pictures;
    return pictures;
}

void FloatingLayerPictures::paint(QPainter& painter, const QRectF& rect, Layer layer,
                                  const FloatingShape& shape, const Look& look, const Draw& draw)
{
    const auto [ratio, pixels, aligned] = DevicePlacement::of(painter, rect);
    if (!aligned || painter.opacity() < 1 ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver || pixels.isEmpty() ||
        qsizetype(pixels.width()) * pixels.height() * 4 > maxLayerBytes) {
        draw(painter, rect);
        return;
    }
    const Key key{layer, shape.kind, shape.cornerRadius, pixels, ratio, look};
    const QPointF corner = rect.topLeft() - QPointF(margin / ratio, margin / ratio);
    if (const QImage* kept = pictures_.object(key)) {
        painter.drawImage(corner, *kept);
        return;
    }
    QImage picture(pixels + QSize(2 * margin, 2 * margin), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    picture.setDevicePixelRatio(ratio);
    {
        QPainter p(&picture);
        draw(p, QRectF(QPointF(margin / ratio, margin / ratio), rect.size()));
    }
    painter.drawImage(corner, picture);
    pictures_.insert(key, new QImage(picture), picture.sizeInBytes());
}
