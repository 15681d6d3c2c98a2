#include "Floating/Pieces/ContentPreviewCache.h"

#include "Platform/ImageDecoding.h"
#include "Platform/WorkerPool.h"

#include <QCache>
#include <QCoreApplication>
#include <QHash>
#include <QList>
#include <QPointer>

#include <mutex>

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

// The readings of rich text: a thread of their own, so a copy read there never waits behind a
// picture being decoded.
Platform::WorkerPool& readPool()
{
    static auto* pool = new Platform::WorkerPool({1, 2, std::chrono::milliseconds(3000)});
    return *pool;
}

// Where a worker hands its result to the main thread: an object of the main thread that a
// worker posts to only while holding the lock its destruction takes, so that no post meets it
// half destroyed (the application going at a quit while a reading runs). Posts it had not
// delivered go with it.
class ResultPost {
public:
    static ResultPost& shared()
    {
        static auto* post = new ResultPost;
        return *post;
    }

    // From any thread: `deliver` runs on the main thread, unless the application has gone.
    template <typename Deliver> void send(Deliver&& deliver)
    {
        std::lock_guard lock(state_->mutex);
        if (state_->receiver)
            QMetaObject::invokeMethod(state_->receiver, std::forward<Deliver>(deliver),
                                      Qt::QueuedConnection);
    }

private:
    struct State {
        std::mutex mutex;
        QObject* receiver = nullptr;
    };

    ResultPost() : state_(std::make_shared<State>())
    {
        auto* receiver = new QObject(QCoreApplication::instance());
        state_->receiver = receiver;
        QObject::connect(receiver, &QObject::destroyed, [state = state_] {
            std::lock_guard lock(state->mutex);
            state->receiver = nullptr;
        });
    }

    std::shared_ptr<State> state_;
};

QString textKey(const QString& key, qsizetype maxLength)
{
    return maxLength < 0 ? key : key + QLatin1String("|prefix") + QString::number(maxLength);
}

// Those waiting for each reading under way, by its cache key.
QHash<QString, QList<std::pair<QPointer<QObject>, ContentPreviewCache::TextDone>>>&
waitingReadings()
{
    static QHash<QString, QList<std::pair<QPointer<QObject>, ContentPreviewCache::TextDone>>>
        waiting;
    return waiting;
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

// The detected reading first, then RTF and RTFD whatever was detected: a mislabelled item
// still shows. Each is tried once; nothing loops. Any thread.
std::shared_ptr<const Platform::AttributedText> readAny(const QByteArray& data, qsizetype maxLength)
{
    using Kind = Platform::RichTextFormat::Kind;
    std::optional<Platform::AttributedText> text =
        read(data, Platform::RichTextFormat::detect(data), maxLength);
    if (!text)
        text = read(data, Kind::rtf, maxLength);
    if (!text)
        text = read(data, Kind::rtfd, maxLength);
    if (!text)
        return nullptr;
    return std::make_shared<const Platform::AttributedText>(std::move(*text));
}

} // namespace

std::shared_ptr<const Platform::AttributedText>
ContentPreviewCache::attributed(const QByteArray& data, const QString& key, qsizetype maxLength)
{
    const QString cacheKey = textKey(key, maxLength);
    if (auto* hit = texts().object(cacheKey))
        return *hit;
    ++textDecodeCount;
    auto shared = readAny(data, maxLength);
    if (shared)
        texts().insert(cacheKey, new std::shared_ptr<const Platform::AttributedText>(shared));
    return shared;
}

std::shared_ptr<const Platform::AttributedText>
ContentPreviewCache::cachedAttributed(const QString& key, qsizetype maxLength)
{
    if (auto* hit = texts().object(textKey(key, maxLength)))
        return *hit;
    return nullptr;
}

void ContentPreviewCache::attributedLater(const QByteArray& data, const QString& key,
                                          qsizetype maxLength, QObject* context, TextDone done)
{
    const QString cacheKey = textKey(key, maxLength);
    if (auto hit = cachedAttributed(key, maxLength)) {
        done(hit);
        return;
    }
    auto& waiting = waitingReadings();
    const bool underWay = waiting.contains(cacheKey);
    waiting[cacheKey].append({QPointer<QObject>(context), std::move(done)});
    if (underWay)
        return;
    ++textDecodeCount;
    // Made here, on the main thread, before any worker may post to it.
    ResultPost& post = ResultPost::shared();
    readPool().start([data, cacheKey, maxLength, &post] {
        auto text = readAny(data, maxLength);
        post.send([cacheKey, text = std::move(text)] {
            if (text && !texts().contains(cacheKey))
                texts().insert(cacheKey, new std::shared_ptr<const Platform::AttributedText>(text));
            const auto waiters = waitingReadings().take(cacheKey);
            for (const auto& [receiver, hand] : waiters) {
                if (receiver)
                    hand(text);
            }
        });
    });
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
