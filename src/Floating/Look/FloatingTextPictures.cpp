#include "Floating/Look/FloatingTextPictures.h"

#include <QPaintDevice>
#include <QPainter>

#include <cmath>

namespace {

bool whole(double value)
{
    return std::abs(value - std::round(value)) < 1e-6;
}

} // namespace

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
    const double ratio = device ? device->devicePixelRatioF() : 1.0;
    const QTransform transform = painter.deviceTransform();
    const QPointF at = transform.map(rect.topLeft());
    const QSizeF size = rect.size() * ratio;
    const QSize pixels = size.toSize();
    const QPen pen = painter.pen();
    const bool aligned = transform.type() <= QTransform::TxScale &&
                         qFuzzyCompare(transform.m11(), ratio) &&
                         qFuzzyCompare(transform.m22(), ratio) && whole(at.x()) && whole(at.y()) &&
                         whole(size.width()) && whole(size.height());
    if (!device || !aligned || (flags & Qt::TextDontClip) ||
        pen.brush().style() != Qt::SolidPattern ||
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
