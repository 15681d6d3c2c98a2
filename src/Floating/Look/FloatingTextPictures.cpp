#include "Floating/Look/FloatingTextPictures.h"

#include "Floating/Look/FloatingLayerPictures.h"

#include <QPaintDevice>
#include <QPainter>

FloatingTextPictures& FloatingTextPictures::shared()
{
    // Never destroyed: a picture must not outlive the application object at exit.
    static auto* pictures = new FloatingTextPictures;
    return *pictures;
}

void FloatingTextPictures::drawText(QPainter& painter, const QRectF& rect, int flags,
                                    const QString& text)
{
    if (text.isEmpty())
        return;
    const QPaintDevice* device = painter.device();
    const auto [ratio, pixels, aligned] = DevicePlacement::of(painter, rect);
    const QPen pen = painter.pen();
    if (!aligned || (flags & Qt::TextDontClip) || pen.brush().style() != Qt::SolidPattern ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver || pixels.isEmpty() ||
        qsizetype(pixels.width()) * pixels.height() * 4 > maxPictureBytes) {
        painter.drawText(rect, flags, text);
        return;
    }
    const QFont font = painter.font();
    // A size in points comes out in pixels by the device's resolution.
    const int dpiX = device->logicalDpiX();
    const int dpiY = device->logicalDpiY();
    const Key key{text,
                  font.key() + QLatin1Char('@') + QString::number(dpiX) + QLatin1Char('x') +
                      QString::number(dpiY),
                  pixels,
                  ratio,
                  pen.color().rgba(),
                  flags,
                  int(painter.layoutDirection()),
                  painter.testRenderHint(QPainter::TextAntialiasing)};
    if (const QImage* kept = pictures_.object(key)) {
        painter.drawImage(rect.topLeft(), *kept);
        return;
    }
    QImage picture(pixels, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    picture.setDevicePixelRatio(ratio);
    picture.setDotsPerMeterX(qRound(dpiX * 100 / 2.54));
    picture.setDotsPerMeterY(qRound(dpiY * 100 / 2.54));
    {
        QPainter p(&picture);
        p.setRenderHints(painter.renderHints());
        p.setLayoutDirection(painter.layoutDirection());
        p.setFont(font);
        p.setPen(pen);
        p.drawText(QRectF(QPointF(0, 0), rect.size()), flags, text);
    }
    painter.drawImage(rect.topLeft(), picture);
    pictures_.insert(key, new QImage(picture), picture.sizeInBytes());
}
