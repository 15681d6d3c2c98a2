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

FloatingLayerPictures& FloatingLayerPictures::shared()
{
    static FloatingLayerPictures pictures;
    return pictures;
}

void FloatingLayerPictures::paint(QPainter& painter, const QRectF& rect, Layer layer,
                                  const FloatingShape& shape, const Look& look, const Draw& draw)
{
    const QPaintDevice* device = painter.device();
    const double ratio = device ? device->devicePixelRatioF() : 1.0;
    const QTransform transform = painter.deviceTransform();
    const QPointF at = transform.map(rect.topLeft());
    const QSizeF size = rect.size() * ratio;
    const QSize pixels = size.toSize();
    const bool aligned = transform.type() <= QTransform::TxScale &&
                         qFuzzyCompare(transform.m11(), ratio) &&
                         qFuzzyCompare(transform.m22(), ratio) && whole(at.x()) && whole(at.y()) &&
                         whole(size.width()) && whole(size.height());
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
