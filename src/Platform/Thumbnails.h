#pragma once

#include <QIcon>
#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>

#include <functional>

namespace Platform {

// No PDF larger than this is opened for its first page: loading one costs about its whole
// size in reads, and a damaged or sparse file of gigabytes held a decode for minutes.
inline constexpr qint64 maxPdfBytes = 200LL * 1024 * 1024;

// Preview pictures of files for the file cards (the Desktop tool, KavoLaunch, KavoDock). The
// backend looks in the desktop's shared thumbnail cache first and makes a missing thumbnail
// itself, off the main thread, writing it back for every other program that reads that cache.
// A file it cannot picture gives a null image, never a wait without end: the card then shows
// `typeIcon`. Owned by the Platform registry; main thread only (the work itself runs on threads
// of the backend's own, and `done` is called on the main thread).
class Thumbnails {
public:
    virtual ~Thumbnails() = default;

    // Asks for a picture of the file at `path` whose longer side is at most that of
    // `pixelSize` (aspect kept, never enlarged). `done` is called exactly once, later, on the
    // main thread, unless `context` is destroyed first; a null image means there is none.
    virtual void thumbnail(const QString& path, QSize pixelSize, QObject* context,
                           std::function<void(const QImage&)> done) = 0;

    // The icon the desktop's theme shows for files of a MIME type ("inode/directory" for a
    // folder), as far as it has been read this run: null while it is being read or when the
    // theme has none. The theme folders hold whatever other programs put there, so the first
    // ask of a type reads its icon off the main thread and calls `arrived` on the main thread
    // once it is in (unless `context` is destroyed first); ask again then. Each type is read
    // once per run; `arrived` is not called for a type that was read before, and once for an
    // asker however often it asks while the read runs.
    virtual QIcon typeIcon(const QString& mimeType, QObject* context,
                           std::function<void()> arrived) = 0;
};

} // namespace Platform
