#include "Platform/linux/FreedesktopThumbnails.h"

#include "FileKit/AtomicFile.h"
#include "FileKit/RegularFile.h"
#include "Platform/ImageDecoding.h"
#include "Platform/RegularFile.h"
#include "Platform/WorkerPool.h"
#include "Platform/linux/OwnModules.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QMimeDatabase>
#include <QPointer>
#include <QUrl>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <unistd.h>

namespace Platform::linux_backend {

namespace {

// Thumbnails have threads of their own: two decodes at a time, and a file that keeps one
// busy past the bound (a document on a stalled disk) lets the next start beside it. Never
// destroyed, so quit does not wait for a decode stuck in the file system.
WorkerPool& thumbnailPool()
{
    static auto* pool = new WorkerPool({2, 6, std::chrono::milliseconds(3000)});
    return *pool;
}

QImage fresh(const QString& file, const QByteArray& uri, qint64 mtime)
{
    // The thumbnail folder is shared by every program of this user: read as any outside file.
    FileKit::ReadResult read =
        FileKit::read(file, {FileKit::defaultMaximumSize, FileKit::Links::refuse, false});
    if (!read.isLoaded())
        return {};
    QBuffer bytes(&read.bytes);
    bytes.open(QIODevice::ReadOnly);
    QImageReader reader(&bytes, "png");
    reader.setAllocationLimit(ImageDecoding::allocationLimitMiB);
    // The reader's own text lookup splits keys at their "::"; the decoded image keeps them whole.
    QImage image = reader.read();
    if (image.isNull() || image.text(QStringLiteral("Thumb::URI")).toUtf8() != uri ||
        image.text(QStringLiteral("Thumb::MTime")) != QString::number(mtime))
        return {};
    return image;
}

// Poppler is opened at the first PDF (see OwnModules); without it a PDF has no thumbnail.
QImage firstPdfPage(const QString& path, int pixels)
{
    using Render = void (*)(const QString&, int, QImage&);
    static const auto render =
        reinterpret_cast<Render>(OwnModules::resolve("pdf", "tolvaneFirstPdfPage"));
    QImage image;
    if (render)
        render(path, pixels, image);
    return image;
}

// Writes the picture as the cache asks: PNG with the keys that tell a reader whether it is
// still fresh, readable by its owner alone, renamed into place so no reader sees half of it.
void store(const QString& file, const QImage& image, const QByteArray& uri, const QFileInfo& info,
           const QString& mimeType)
{
    const QString folder = QFileInfo(file).path();
    if (!QDir().mkpath(folder))
        return;
    QFile::setPermissions(QFileInfo(folder).path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QFile::setPermissions(folder,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QImage tagged = image.convertToFormat(QImage::Format_ARGB32);
    tagged.setText(QStringLiteral("Thumb::URI"), QString::fromUtf8(uri));
    tagged.setText(QStringLiteral("Thumb::MTime"),
                   QString::number(info.lastModified().toSecsSinceEpoch()));
    tagged.setText(QStringLiteral("Thumb::Size"), QString::number(info.size()));
    tagged.setText(QStringLiteral("Thumb::Mimetype"), mimeType);
    tagged.setText(QStringLiteral("Software"), QStringLiteral("Tolvane"));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!QImageWriter(&buffer, "png").write(tagged))
        return;
    FileKit::replace(file, bytes, {0600});
}

} // namespace

FreedesktopThumbnails::FreedesktopThumbnails(std::function<QString()> cacheRoot)
    : cacheRoot_(std::move(cacheRoot))
{}

FreedesktopThumbnails::Bucket FreedesktopThumbnails::bucketFor(int longestSide)
{
    if (longestSide <= 128)
        return {QStringLiteral("normal"), 128};
    if (longestSide <= 256)
        return {QStringLiteral("large"), 256};
    if (longestSide <= 512)
        return {QStringLiteral("x-large"), 512};
    return {QStringLiteral("xx-large"), 1024};
}

QByteArray FreedesktopThumbnails::uriOf(const QString& absolutePath)
{
    return QUrl::fromLocalFile(absolutePath).toEncoded();
}

QString FreedesktopThumbnails::cacheFile(const QString& cacheRoot, const QByteArray& uri,
                                         const QString& bucketFolder)
{
    const QByteArray digest = QCryptographicHash::hash(uri, QCryptographicHash::Md5).toHex();
    return cacheRoot + u'/' + bucketFolder + u'/' + QString::fromLatin1(digest) +
           QStringLiteral(".png");
}

QImage FreedesktopThumbnails::lookUp(const QString& cacheRoot, const QString& path, int longestSide)
{
    const QFileInfo info(path);
    // Pipes, devices and sockets have no picture, and reading one could block for ever.
    if (!info.isFile())
        return {};
    const QByteArray uri = uriOf(info.absoluteFilePath());
    const Bucket bucket = bucketFor(longestSide);
    const QString file = cacheFile(cacheRoot, uri, bucket.folder);
    const qint64 mtime = info.lastModified().toSecsSinceEpoch();
    QImage image = fresh(file, uri, mtime);
    if (!image.isNull() || cacheRoot.isEmpty())
        return image;

    const QMimeType type = QMimeDatabase().mimeTypeForFile(info);
    if (type.inherits(QStringLiteral("application/pdf"))) {
        // Beyond the bound, loading the document alone takes minutes (a damaged or sparse
        // file is read whole); the card keeps its type's icon.
        if (info.size() > maxPdfBytes)
            return {};
        image = firstPdfPage(info.absoluteFilePath(), bucket.pixels);
    } else if (type.name().startsWith(QLatin1String("image/"))) {
        const auto read = RegularFile::read(info.absoluteFilePath(), ImageDecoding::maxInputBytes);
        if (read.status == RegularFile::Status::loaded)
            image = ImageDecoding::thumbnail(read.bytes, bucket.pixels);
    }
    if (image.isNull())
        return {};
    if (std::max(image.width(), image.height()) > bucket.pixels)
        image = image.scaled(bucket.pixels, bucket.pixels, Qt::KeepAspectRatio,
                             Qt::SmoothTransformation);
    store(file, image, uri, info, type.name());
    return image;
}

void FreedesktopThumbnails::thumbnail(const QString& path, QSize pixelSize, QObject* context,
                                      std::function<void(const QImage&)> done)
{
    const QString root = cacheRoot_ ? cacheRoot_() : QString();
    const int longest = std::max(1, std::max(pixelSize.width(), pixelSize.height()));
    QPointer<QObject> guard(context);
    // Set on the main thread when the asker goes, read by the pool before the decode starts.
    auto wanted = std::make_shared<std::atomic<bool>>(context != nullptr);
    if (context)
        QObject::connect(context, &QObject::destroyed, [wanted] { *wanted = false; });
    thumbnailPool().start(
        [root, path, longest, pixelSize, guard, done = std::move(done)]() mutable {
            QImage image = lookUp(root, path, longest);
            if (!image.isNull() &&
                (image.width() > pixelSize.width() || image.height() > pixelSize.height()))
                image = image.scaled(pixelSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [guard, image = std::move(image), done = std::move(done)] {
                    if (guard)
                        done(image);
                },
                Qt::QueuedConnection);
        },
        [wanted] { return wanted->load(); });
}

bool FreedesktopThumbnails::idleForTesting()
{
    return thumbnailPool().idle();
}

QIcon FreedesktopThumbnails::typeIcon(const QString& mimeType) const
{
    const QMimeType type = QMimeDatabase().mimeTypeForName(mimeType);
    const QStringList names{type.iconName(), type.genericIconName(),
                            QStringLiteral("application-x-generic")};
    for (const QString& name : names) {
        if (!name.isEmpty() && QIcon::hasThemeIcon(name))
            return QIcon::fromTheme(name);
    }
    return {};
}

} // namespace Platform::linux_backend
