#pragma once

#include "Platform/Thumbnails.h"

#include <functional>
#include <memory>

namespace Platform::linux_backend {

// Thumbnails through the desktop's shared cache ($XDG_CACHE_HOME/thumbnails): a cached PNG
// counts only while its Thumb::URI names the file and its Thumb::MTime the file's modification
// second, as every reader of that cache checks. A miss is decoded here on the thumbnails' own
// threads (never Qt's global pool, which painting waits on): pictures through `ImageDecoding`,
// a PDF's first page through poppler, no PDF over `maxPdfBytes`; the result is written back as
// the cache asks (PNG, mode 0600, renamed into place). Movies are pictured only from the
// cache, since decoding one here would cost far more than a card is worth. A failure is not
// recorded, so the next ask tries again; a request whose context is gone before its turn
// comes is dropped unrun.
class FreedesktopThumbnails final : public Thumbnails {
public:
    // `cacheRoot` gives the cache's folder when asked, so an isolated run that moves its
    // XDG folders after start-up never touches the user's own cache.
    explicit FreedesktopThumbnails(std::function<QString()> cacheRoot);

    void thumbnail(const QString& path, QSize pixelSize, QObject* context,
                   std::function<void(const QImage&)> done) override;
    QIcon typeIcon(const QString& mimeType, QObject* context,
                   std::function<void()> arrived) override;

    // The cache's size folder for a picture whose longer side is `longestSide` pixels: the
    // smallest that holds it ("normal" 128, "large" 256, "x-large" 512, "xx-large" 1024).
    struct Bucket {
        QString folder;
        int pixels;
    };
    static Bucket bucketFor(int longestSide);
    // The URI the cache keys a file by, and the cache file of that URI in a bucket.
    static QByteArray uriOf(const QString& absolutePath);
    static QString cacheFile(const QString& cacheRoot, const QByteArray& uri,
                             const QString& bucketFolder);
    // The whole lookup for one file, blocking: the fresh cached picture, else our own decode
    // written back. Null when there is no picture. Runs on a worker thread.
    static QImage lookUp(const QString& cacheRoot, const QString& path, int longestSide);

    // No thumbnail is being made or waits to be (benchmarks and tests let them end).
    static bool idleForTesting();

    // The side a type icon is read at; the cards draw it at this or smaller.
    static constexpr int typeIconPixels = 128;

private:
    struct TypeIcons;
    std::function<QString()> cacheRoot_;
    // Shared with the reads under way, which may end after this object is gone.
    std::shared_ptr<TypeIcons> typeIcons_;
};

} // namespace Platform::linux_backend
