#include "Platform/ImageDecoding.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>
#include <cmath>

namespace Platform::ImageDecoding {

namespace {

void applyAllocationLimit()
{
    static const bool applied = [] {
        QImageReader::setAllocationLimit(allocationLimitMiB);
        return true;
    }();
    (void)applied;
}

// Scales `size` so its longer side is at most `maxPixels`, keeping at least one pixel per side.
QSize fitted(QSize size, int maxPixels)
{
    const int longer = std::max(size.width(), size.height());
    if (longer <= maxPixels || longer <= 0)
        return size;
    const double factor = double(maxPixels) / longer;
    return QSize(std::max(1, int(std::lround(size.width() * factor))),
                 std::max(1, int(std::lround(size.height() * factor))));
}

bool withinLimits(QImageReader& reader)
{
    const QSize stated = reader.size();
    if (!stated.isValid())
        return true; // no size to judge by: the allocation limit still holds the decode
    const qint64 pixels = qint64(stated.width()) * stated.height();
    const bool shrinksWhileDecoding = reader.format() == "jpeg";
    return pixels <= (shrinksWhileDecoding ? maxScaledDecodePixels : maxFullDecodePixels);
}

} // namespace

bool withinDecodeLimits(const QByteArray& data)
{
    if (data.isEmpty() || data.size() > maxInputBytes)
        return false;
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return withinLimits(reader);
}

std::optional<QSize> pixelSize(const QByteArray& data)
{
    if (data.isEmpty() || data.size() > maxInputBytes)
        return std::nullopt;
    applyAllocationLimit();
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty())
        return std::nullopt;
    return size;
}

bool canRead(const QByteArray& data)
{
    if (data.isEmpty() || data.size() > maxInputBytes)
        return false;
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    return QImageReader(&buffer).canRead();
}

QImage thumbnail(const QByteArray& data, int maxPixels)
{
    if (data.isEmpty() || data.size() > maxInputBytes || maxPixels <= 0)
        return {};
    applyAllocationLimit();
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    if (!withinLimits(reader))
        return {};
    const QSize stated = reader.size();
    // Readers that know their size decode straight to the thumbnail's size; the scaled size
    // applies before the orientation, and a rotation keeps the longer side either way.
    if (stated.isValid() && !stated.isEmpty())
        reader.setScaledSize(fitted(stated, maxPixels));
    QImage image = reader.read();
    if (image.isNull())
        return {};
    if (std::max(image.width(), image.height()) > maxPixels)
        image = image.scaled(fitted(image.size(), maxPixels), Qt::IgnoreAspectRatio,
                             Qt::SmoothTransformation);
    return image;
}

} // namespace Platform::ImageDecoding
