#include "Floating/Pieces/ContentPreviewCache.h"

#include "Platform/ImageDecoding.h"

#include <QCache>

namespace {

using TextCache = QCache<QString, std::shared_ptr<const Platform::AttributedText>>;
using ThumbnailCache = QCache<QString, std::shared_ptr<const PreviewThumbnail>>;

TextCache& texts()
{
    static TextCache cache(ContentPreviewCache::textCountLimit);
    return cache;
}

ThumbnailCache& thumbnails()
{
    static ThumbnailCache cache(ContentPreviewCache::thumbnailCountLimit);
    return cache;
}

qint64 textDecodeCount = 0;
qint64 thumbnailDecodeCount = 0;

std::optional<Platform::AttributedText>
read(const QByteArray& data, Platform::RichTextFormat::Kind kind, qsizetype maxLength)
{
    using Kind = Platform::RichTextFormat::Kind;
    switch (kind) {
    case Kind::rtf:
        return Platform::RichText::readRtf(data, maxLength);
    case Kind::rtfd:
        return Platform::RichText::readRtfd(data, maxLength);
    case Kind::html:
        return Platform::RichText::readHtml(data);
    }
    return std::nullopt;
}

} // namespace

std::shared_ptr<const Platform::AttributedText>
ContentPreviewCache::attributed(const QByteArray& data, const QString& key, qsizetype maxLength)
{
    const QString cacheKey =
        maxLength < 0 ? key : key + QLatin1String("|prefix") + QString::number(maxLength);
    if (auto* hit = texts().object(cacheKey))
        return *hit;
    ++textDecodeCount;
    using Kind = Platform::RichTextFormat::Kind;
    // The detected reading first, then RTF and RTFD whatever was detected: a mislabelled item
    // still shows. Each is tried once; nothing loops.
    std::optional<Platform::AttributedText> text =
        read(data, Platform::RichTextFormat::detect(data), maxLength);
    if (!text)
        text = read(data, Kind::rtf, maxLength);
    if (!text)
        text = read(data, Kind::rtfd, maxLength);
    if (!text)
        return nullptr;
    auto shared = std::make_shared<const Platform::AttributedText>(std::move(*text));
    texts().insert(cacheKey, new std::shared_ptr<const Platform::AttributedText>(shared));
    return shared;
}

std::shared_ptr<const PreviewThumbnail>
ContentPreviewCache::thumbnail(const QByteArray& data, const QString& key, int maxPixels)
{
    const QString cacheKey = key + QLatin1Char('|') + QString::number(maxPixels);
    if (auto* hit = thumbnails().object(cacheKey))
        return *hit;
    ++thumbnailDecodeCount;
    QImage image = Platform::ImageDecoding::thumbnail(data, maxPixels);
    if (image.isNull())
        return nullptr;
    const QSizeF points(image.width() / 2, image.height() / 2);
    auto shared =
        std::make_shared<const PreviewThumbnail>(PreviewThumbnail{std::move(image), points});
    thumbnails().insert(cacheKey, new std::shared_ptr<const PreviewThumbnail>(shared));
    return shared;
}

std::optional<QSizeF> ContentPreviewCache::pixelSize(const QByteArray& data)
{
    const std::optional<QSize> size = Platform::ImageDecoding::pixelSize(data);
    if (!size)
        return std::nullopt;
    return QSizeF(*size);
}

qint64 ContentPreviewCache::textDecodes()
{
    return textDecodeCount;
}

qint64 ContentPreviewCache::thumbnailDecodes()
{
    return thumbnailDecodeCount;
}
