#include "Platform/linux/xdg/FreedesktopThumbnails.h"

#include "FileKit/AtomicFile.h"
#include "FileKit/RegularFile.h"
#include "Platform/AppIcons.h"
#include "Platform/ImageDecoding.h"
#include "Platform/Log.h"
#include "Platform/Platform.h"
#include "Platform/RegularFile.h"
#include "Platform/WorkerPool.h"
#include "Platform/linux/modules/OwnModules.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QImageWriter>
#include <QMimeDatabase>
#include <QPixmap>
#include <QPointer>
#include <QUrl>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <mutex>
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

// The icon of a MIME type through the icon themes, blocking: its own icon, else its generic
// one, else the generic file's. The themes' index is built by the first read and again when
// the themes were set up otherwise since. Every file goes through FileKit, so a named pipe
// planted as an icon is refused, never waited on. Runs on a worker thread.
AppIcons::Loaded readTypeIcon(const QString& mimeType, const AppIcons::Lookup& lookup)
{
    static std::mutex mutex;
    static AppIcons::Lookup indexed;
    static std::shared_ptr<const AppIcons::Index> index;
    std::shared_ptr<const AppIcons::Index> themes;
    {
        const std::lock_guard guard(mutex);
        if (!index || indexed.themeFolders != lookup.themeFolders ||
            indexed.themes != lookup.themes || indexed.pixmapFolders != lookup.pixmapFolders) {
            index = AppIcons::index(lookup);
            indexed = lookup;
        }
        themes = index;
    }
    const QMimeType type = QMimeDatabase().mimeTypeForName(mimeType);
    AppIcons::Loaded refused;
    for (const QString& name :
         {type.iconName(), type.genericIconName(), QStringLiteral("application-x-generic")}) {
        if (name.isEmpty())
            continue;
        AppIcons::Loaded loaded =
            AppIcons::load(*themes, name, FreedesktopThumbnails::typeIconPixels);
        if (!loaded.image.isNull())
            return loaded;
        if (refused.refusal.isEmpty())
            refused.refusal = loaded.refusal;
    }
    return refused;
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
    : cacheRoot_(std::move(cacheRoot)), typeIcons_(std::make_shared<TypeIcons>())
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

// The icons read this run by MIME type (a null one: the theme has none), and the askers
// waiting for those being read. Main thread only.
struct FreedesktopThumbnails::TypeIcons {
    struct Waiter {
        QPointer<QObject> context;
        std::function<void()> arrived;
    };
    QHash<QString, QIcon> read;
    QHash<QString, QList<Waiter>> waiting;
};

QIcon FreedesktopThumbnails::typeIcon(const QString& mimeType, QObject* context,
                                      std::function<void()> arrived)
{
    if (const auto it = typeIcons_->read.constFind(mimeType); it != typeIcons_->read.constEnd())
        return *it;
    const bool reading = typeIcons_->waiting.contains(mimeType);
    auto& waiters = typeIcons_->waiting[mimeType];
    // One call per asker: a view that paints again while the icon is read asks again.
    if (context && arrived &&
        std::none_of(waiters.cbegin(), waiters.cend(),
                     [context](const TypeIcons::Waiter& w) { return w.context == context; }))
        waiters.append({QPointer<QObject>(context), std::move(arrived)});
    if (reading)
        return {};
    std::weak_ptr<TypeIcons> icons = typeIcons_;
    thumbnailPool().start([icons, mimeType, lookup = AppIcons::currentLookup()] {
        AppIcons::Loaded loaded = readTypeIcon(mimeType, lookup);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [icons, mimeType, loaded = std::move(loaded)] {
                const auto state = icons.lock();
                if (!state)
                    return;
                if (!loaded.refusal.isEmpty() && installed().log)
                    log().warning(QStringLiteral("files"),
                                  QStringLiteral("the icon of %1 files is not shown: %2")
                                      .arg(mimeType, loaded.refusal));
                state->read.insert(mimeType, loaded.image.isNull()
                                                 ? QIcon()
                                                 : QIcon(QPixmap::fromImage(loaded.image)));
                for (const auto& waiter : state->waiting.take(mimeType)) {
                    if (waiter.context)
                        waiter.arrived();
                }
            },
            Qt::QueuedConnection);
    });
    return {};
}

} // namespace Platform::linux_backend
