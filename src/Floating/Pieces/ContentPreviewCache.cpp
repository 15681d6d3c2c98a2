#include "Floating/Pieces/ContentPreviewCache.h"

#include "Platform/ImageDecoding.h"
#include "Platform/WorkerPool.h"

#include <QCache>
#include <QCoreApplication>
#include <QPointer>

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

// Not Qt's global pool: painting on the main thread waits for every job in that one.
Platform::WorkerPool& decodePool()
{
    static auto* pool = new Platform::WorkerPool({1, 2, std::chrono::milliseconds(3000)});
    return *pool;
}

QString thumbnailKey(const QString& key, int maxPixels)
{
    return key + QLatin1Char('|') + QString::number(maxPixels);
}

std::shared_ptr<const PreviewThumbnail> made(QImage image)
{
    if (image.isNull())
        return nullptr;
    const QSizeF points(image.width() / 2, image.height() / 2);
    return std::make_shared<const PreviewThumbnail>(PreviewThumbnail{std::move(image), points});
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
        return Platform::RichText::readHtml(data, maxLength);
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
    const QString cacheKey = thumbnailKey(key, maxPixels);
    if (auto* hit = thumbnails().object(cacheKey))
        return *hit;
    ++thumbnailDecodeCount;
    auto shared = made(Platform::ImageDecoding::thumbnail(data, maxPixels));
    if (shared)
        thumbnails().insert(cacheKey, new std::shared_ptr<const PreviewThumbnail>(shared));
    return shared;
}

std::shared_ptr<const PreviewThumbnail> ContentPreviewCache::cachedThumbnail(const QString& key,
                                                                             int maxPixels)
{
    if (auto* hit = thumbnails().object(thumbnailKey(key, maxPixels)))
        return *hit;
    return nullptr;
}

void ContentPreviewCache::thumbnailLater(const QByteArray& data, const QString& key, int maxPixels,
                                         QObject* context, ThumbnailDone done)
{
    if (auto hit = cachedThumbnail(key, maxPixels)) {
        done(hit);
        return;
    }
    ++thumbnailDecodeCount;
    const QPointer<QObject> guard(context);
    decodePool().start(
        [data, cacheKey = thumbnailKey(key, maxPixels), maxPixels, guard, done = std::move(done)] {
            QImage image = Platform::ImageDecoding::thumbnail(data, maxPixels);
            QMetaObject::invokeMethod(
                qApp,
                [cacheKey, guard, done, image = std::move(image)]() mutable {
                    auto shared = made(std::move(image));
                    if (shared && !thumbnails().contains(cacheKey))
                        thumbnails().insert(cacheKey,
                                            new std::shared_ptr<const PreviewThumbnail>(shared));
                    if (guard)
                        done(shared);
                },
                Qt::QueuedConnection);
        });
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
