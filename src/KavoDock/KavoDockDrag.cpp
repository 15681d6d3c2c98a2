#include "KavoDock/KavoDockDrag.h"

#include "FileKit/AtomicFile.h"
#include "KavoDock/KavoSharePromise.h"
#include "KavoDockKit/KavoDockDragExport.h"
#include "KavoDockKit/KavoDockDropReading.h"
#include "Platform/Bundle.h"
#include "Platform/ImageDecoding.h"
#include "Platform/Pasteboard.h"
#include "Platform/Paths.h"
#include "Platform/Platform.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMimeData>

namespace KavoDockDragFiles {

QString directory()
{
    const QString bundle = Platform::installed().bundle
                               ? Platform::bundle().identifier().value_or(QString())
                               : QString();
    return Platform::paths().cacheHome() + u'/' +
           (bundle.isEmpty() ? QStringLiteral("com.varnoli.tolvane") : bundle) +
           QStringLiteral("/KavoDockDrag");
}

bool ensureDirectory()
{
    const QString dir = directory();
    if (!QDir().mkpath(dir))
        return false;
    // Dragged images are the user's own content: nobody else reads them.
    QFile::setPermissions(dir,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return true;
}

void tidy(const QDateTime& now)
{
    QDir dir(directory());
    if (!dir.exists())
        return;
    for (const QFileInfo& entry : dir.entryInfoList(
             QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
        const QDateTime modified = entry.lastModified();
        const QDateTime date = modified.isValid() ? modified : now;
        if (date.secsTo(now) <= KavoDockDragExport::cacheLifetime)
            continue;
        // A named picture's folder of its own goes with its file; a link is never followed.
        if (entry.isDir() && !entry.isSymLink())
            QDir(entry.absoluteFilePath()).removeRecursively();
        else
            QFile::remove(entry.absoluteFilePath());
    }
}

namespace {
bool makePrivateFolder(const QString& path)
{
    if (!QDir().mkpath(path))
        return false;
    return QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                           QFileDevice::ExeOwner);
}

// The file is what a receiver copies, mode and all, into the user's own folders, so it has the
// mode any program gives a new file (0666 narrowed by the umask); only the user can reach it
// here, through the cache's private folder.
bool writeOnce(const QString& path, const QByteArray& bytes)
{
    if (QFileInfo::exists(path))
        return true;
    FileKit::WriteOptions options;
    options.onlyNew = true;
    return FileKit::replace(path, bytes, options).isWritten();
}
} // namespace

std::optional<QString> imageFile(const KavoDockItem& item)
{
    if (!item.imageData || item.imageData->isEmpty())
        return std::nullopt;
    ensureDirectory();
    tidy(QDateTime::currentDateTime());
    QString path;
    if (item.fileName && !item.fileName->isEmpty() && !item.fileName->contains(u'/') &&
        *item.fileName != u"." && *item.fileName != u"..") {
        // A picture that came with a name leaves under that name, in a folder of the item's
        // own so that two pictures of one name never meet.
        const QString folder =
            directory() + u'/' + item.id.toString(QUuid::WithoutBraces).toUpper();
        if (!makePrivateFolder(folder))
            return std::nullopt;
        path = folder + u'/' + *item.fileName;
    } else {
        path = directory() + u'/' +
               KavoDockDragExport::imageFileName(item.id, *item.imageData, item.addedAt);
    }
    if (!writeOnce(path, *item.imageData))
        return std::nullopt;
    return path;
}

std::optional<QString> storeLargeImage(const QByteArray& bytes, const QDateTime& now)
{
    if (!ensureDirectory())
        return std::nullopt;
    const QString path =
        directory() + u'/' + KavoDockDragExport::imageFileName(QUuid::createUuid(), bytes, now);
    if (!writeOnce(path, bytes))
        return std::nullopt;
    return path;
}

} // namespace KavoDockDragFiles

Platform::PasteboardBoard& KavoDockBoard::board()
{
    return Platform::pasteboard().general();
}

namespace KavoDockPasteboard {

Platform::PasteboardBoard& board()
{
    return KavoDockBoard::current().board();
}

std::optional<DockPasteboardWriter> writer(const KavoDockItem& item)
{
    switch (item.kind) {
    case KavoDockKind::file:
        if (item.fileURL)
            return DockPasteboardWriter{{*item.fileURL}, std::nullopt};
        return std::nullopt;
    case KavoDockKind::image:
        if (const auto path = KavoDockDragFiles::imageFile(item))
            return DockPasteboardWriter{{QUrl::fromLocalFile(*path)}, std::nullopt};
        return std::nullopt;
    case KavoDockKind::text:
        if (item.text && !item.text->isEmpty())
            return DockPasteboardWriter{{}, item.text};
        return std::nullopt;
    }
    return std::nullopt;
}

QMimeData* mimeData(const QList<DockPasteboardWriter>& writers)
{
    // Shared items' files exist only once the receiver asks for them.
    for (const DockPasteboardWriter& w : writers)
        if (w.promisedFile)
            return new KavoShareDragData(writers);
    auto* data = new QMimeData;
    QList<QUrl> urls;
    QStringList texts;
    for (const DockPasteboardWriter& w : writers) {
        urls += w.urls;
        if (w.text)
            texts.append(*w.text);
    }
    if (!urls.isEmpty())
        data->setUrls(urls);
    if (!texts.isEmpty())
        data->setText(texts.join(u'\n'));
    return data;
}

void copy(const DockPasteboardWriter& w)
{
    Platform::PasteboardBoard& board = KavoDockPasteboard::board();
    board.clearContents();
    if (!w.urls.isEmpty()) {
        QStringList lines;
        for (const QUrl& url : w.urls)
            lines.append(url.toString(QUrl::FullyEncoded));
        board.setData((lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8(),
                      Platform::PasteboardTypes::fileUrl);
    }
    if (w.text)
        board.setString(*w.text);
}

} // namespace KavoDockPasteboard

namespace KavoDockDrops {

namespace {
// An image drop above this many bytes becomes a file in the drag cache, not bytes in memory.
constexpr qsizetype largeImageBytes = 50 * 1000 * 1000;
} // namespace

QList<KavoDockItem> items(const QMimeData& data, bool* unreadable)
{
    using Way = KavoDockDropReading::Result::Way;
    const auto read = KavoDockDropReading::read(data);
    if (unreadable)
        *unreadable = read.unreadable;
    const QDateTime now = QDateTime::currentDateTime();
    QList<KavoDockItem> items;
    switch (read.way) {
    case Way::textSelection:
    case Way::text:
        items.append(KavoDockItem::fromText(read.text, now));
        break;
    case Way::files:
        for (const QUrl& url : read.files)
            items.append(KavoDockItem::file(url, now));
        break;
    case Way::image:
        if (read.imageBytes.size() > largeImageBytes) {
            if (const auto path = KavoDockDragFiles::storeLargeImage(read.imageBytes, now))
                items.append(KavoDockItem::file(QUrl::fromLocalFile(*path), now));
        } else {
            items.append(KavoDockItem::image(read.imageBytes, now));
        }
        break;
    case Way::decodeImage: {
        QImage image;
        if (read.imageFormat == QLatin1String("application/x-qt-image"))
            image = qvariant_cast<QImage>(data.imageData());
        else if (Platform::ImageDecoding::withinDecodeLimits(read.imageBytes))
            image = Platform::ImageDecoding::thumbnail(read.imageBytes, 16384);
        if (image.isNull())
            break;
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (image.save(&buffer, "PNG"))
            items.append(
                png.size() > largeImageBytes
                    ? KavoDockItem::file(
                          QUrl::fromLocalFile(
                              KavoDockDragFiles::storeLargeImage(png, now).value_or(QString())),
                          now)
                    : KavoDockItem::image(png, now));
        break;
    }
    case Way::nothing:
        break;
    }
    return items;
}

} // namespace KavoDockDrops
