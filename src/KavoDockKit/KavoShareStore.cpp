#include "KavoDockKit/KavoShareStore.h"

#include "KavoDockKit/KavoDockDragExport.h"
#include "SyncFolderKit/SyncFiles.h"
#include "SyncFolderKit/SyncStorage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <QScopeGuard>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString placeholderSuffix = QStringLiteral(".icloud");

struct EntryKind {
    bool exists = false;
    bool link = false;
    bool folder = false;
    bool regular = false;
    qint64 size = 0;
};

// What is at `path` itself: a link is reported as a link, never followed.
EntryKind entryAt(const QString& path)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    return {true, S_ISLNK(info.st_mode), S_ISDIR(info.st_mode), S_ISREG(info.st_mode),
            qint64(info.st_size)};
}

// Item folders are named by upper-case ids, but a peer's may use the lower-case form.
QString itemFolder(const QString& items, const QUuid& id)
{
    const QString upper = items + u'/' + KavoShareRecord::idString(id);
    if (entryAt(upper).exists)
        return upper;
    const QString lower = items + u'/' + id.toString(QUuid::WithoutBraces);
    return entryAt(lower).exists ? lower : upper;
}

// Deletes `path` without following a link there: a link loses only itself.
void removeEntry(const QString& path)
{
    const EntryKind entry = entryAt(path);
    if (!entry.exists)
        return;
    if (entry.folder)
        QDir(path).removeRecursively(); // entries inside that are links are removed as links
    else
        QFile::remove(path);
}

QStringList itemFolderNames(const QString& items)
{
    QStringList names;
    for (const QString& name :
         QDir(items).entryList(QDir::Dirs | QDir::Files | QDir::System | QDir::NoDotAndDotDot)) {
        if (!name.startsWith(u'.') && !QUuid::fromString(name).isNull())
            names.append(name);
    }
    return names;
}

std::shared_ptr<SyncContainer> container()
{
    return SyncStorage::shared().container();
}

void requestDownload(const QString& path)
{
    if (const auto c = container())
        c->requestDownload(path);
}

// Streams `source` into a new file at `destination`, never holding the content in memory and
// leaving nothing but `destination` in its folder.
bool copyFile(const QString& source, const QString& destination)
{
    QFile in(source);
    QFile out(destination);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    QByteArray chunk;
    while (!(chunk = in.read(1 << 20)).isEmpty()) {
        if (out.write(chunk) != chunk.size())
            return false;
    }
    return in.error() == QFileDevice::NoError && out.flush() && ::fsync(out.handle()) == 0;
}

// Copies `source` to `destination` through a hidden temporary file beside the destination,
// so a reader of the folder never meets a partial content file.
bool copyThroughTemporary(const QString& source, const QString& destination)
{
    const QFileInfo target(destination);
    const QString temporary =
        target.path() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".sharing");
    QFile::remove(temporary);
    if (!copyFile(source, temporary)) {
        QFile::remove(temporary);
        return false;
    }
    if (std::rename(QFile::encodeName(temporary).constData(),
                    QFile::encodeName(destination).constData()) != 0) {
        QFile::remove(temporary);
        return false;
    }
    return true;
}

// A record file as it is now, at most `maximum` bytes, never through a link. Records are only
// ever replaced by a rename, so a reader meets a whole file without taking the folder's lock,
// and reading leaves nothing behind in a folder that another computer owns.
std::optional<QByteArray> readRecord(const QString& path, qint64 maximum, bool* tooLarge)
{
    if (!SyncFiles::exists(path))
        return std::nullopt;
    requestDownload(path);
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    const auto closeLater = qScopeGuard([fd] { ::close(fd); });
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    if (info.st_size > maximum) {
        *tooLarge = true;
        return std::nullopt;
    }
    QByteArray bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            break;
        bytes.append(buffer, got);
        if (bytes.size() > maximum) {
            *tooLarge = true;
            return std::nullopt;
        }
    }
    return bytes;
}

struct ImageType {
    const char* identifier;
    const char* extension;
};

// The types a shared image is stored as, by the extension the dock's byte table finds.
ImageType imageType(const QByteArray& data)
{
    const QString extension = KavoDockDragExport::imageFileExtension(data);
    if (extension == u"jpg")
        return {"public.jpeg", "jpeg"};
    if (extension == u"gif")
        return {"com.compuserve.gif", "gif"};
    if (extension == u"tiff")
        return {"public.tiff", "tiff"};
    return {"public.png", "png"};
}

} // namespace

KavoShareStore::KavoShareStore(RootProvider root, Clock now)
    : root_(std::move(root)), now_(std::move(now))
{}

KavoShareStore::Clock KavoShareStore::defaultClock()
{
    return [] { return QDateTime::currentDateTimeUtc(); };
}

bool KavoShareStore::isValidItemName(const QString& name)
{
    if (name.isEmpty() || name == u"." || name == u".." || name.contains(u'/') ||
        name.contains(QChar(0)))
        return false;
    if (name == recordFileName || name == writerMarkerName)
        return false;
    return !(name.startsWith(u'.') && name.endsWith(placeholderSuffix));
}

std::optional<QString> KavoShareStore::itemsFolder() const
{
    const std::optional<QString> root = root_ ? root_() : std::nullopt;
    if (!root)
        return std::nullopt;
    const QString items = *root + u'/' + itemsFolderName;
    QDir().mkpath(items);
    return items;
}

KavoShareStore::Added
KavoShareStore::write(const KavoShareRecord& record,
                      const std::function<bool(const QString&)>& content) const
{
    const auto items = itemsFolder();
    if (!items || entryAt(*items).link)
        return KavoShareError::unavailable;
    const QString folder = *items + u'/' + KavoShareRecord::idString(record.id);
    if (!QDir().mkdir(folder))
        return KavoShareError::unavailable;
    const QString marker = folder + u'/' + writerMarkerName;
    const auto fail = [&] {
        QDir(folder).removeRecursively();
        return KavoShareError::copyFailed;
    };
    if (!SyncFiles::coordinatedWrite(record.origin.toUtf8(), marker))
        return fail();
    if (content && !content(folder + u'/' + record.name))
        return fail();
    if (!SyncFiles::coordinatedWrite(record.encoded(), folder + u'/' + recordFileName))
        return fail();
    QFile::remove(marker);
    return record;
}

KavoShareStore::Added KavoShareStore::addFile(const QString& path, const QString& origin) const
{
    const QFileInfo info(path);
    if (info.isDir())
        return KavoShareError::copyFailed;
    KavoShareRecord record;
    record.id = QUuid::createUuid();
    record.kind = KavoShareRecord::Kind::file;
    record.name = info.fileName() == recordFileName ? sharedRecordFileName : info.fileName();
    if (!isValidItemName(record.name))
        return KavoShareError::copyFailed;
    record.byteCount = info.exists() ? info.size() : 0;
    record.addedAt = now_();
    record.origin = origin;
    record.uploaded = false;
    return write(record, [&](const QString& destination) {
        return copyThroughTemporary(path, destination);
    });
}

KavoShareStore::Added KavoShareStore::addImageData(const QByteArray& data,
                                                   const std::optional<QString>& typeIdentifier,
                                                   const QString& origin) const
{
    (void)typeIdentifier; // the bytes say what they are; a caller's label may be wrong
    const ImageType type = imageType(data);
    KavoShareRecord record;
    record.id = QUuid::createUuid();
    record.kind = KavoShareRecord::Kind::image;
    record.name = QStringLiteral("Image.") + QLatin1String(type.extension);
    record.typeIdentifier = QString::fromLatin1(type.identifier);
    record.byteCount = data.size();
    record.addedAt = now_();
    record.origin = origin;
    record.uploaded = false;
    return write(record, [&](const QString& destination) {
        return SyncFiles::coordinatedWrite(data, destination);
    });
}

KavoShareStore::Added KavoShareStore::addText(const QString& text, const QString& origin) const
{
    KavoShareRecord record;
    record.id = QUuid::createUuid();
    record.kind = KavoShareRecord::Kind::text;
    record.name = QStringLiteral("Text");
    record.typeIdentifier = plainTextType;
    record.byteCount = text.toUtf8().size();
    record.text = text;
    record.addedAt = now_();
    record.origin = origin;
    record.uploaded = true;
    return write(record, {});
}

QList<KavoShareRecord> KavoShareStore::list(QStringList* refused) const
{
    QList<KavoShareRecord> records;
    const auto items = itemsFolder();
    if (!items || entryAt(*items).link)
        return records;
    const auto refuse = [&](const QString& folder, const QString& reason) {
        if (refused)
            refused->append(folder + QStringLiteral(": ") + reason);
    };
    for (const QString& name : itemFolderNames(*items)) {
        const QString folder = *items + u'/' + name;
        const EntryKind entry = entryAt(folder);
        if (entry.link) {
            refuse(folder, QStringLiteral("the item folder is a link"));
            continue;
        }
        if (!entry.folder)
            continue;
        const QString recordFile = folder + u'/' + recordFileName;
        const EntryKind recordEntry = entryAt(recordFile);
        if (recordEntry.link) {
            refuse(folder, QStringLiteral("the record is a link"));
            continue;
        }
        bool tooLarge = false;
        const auto bytes = readRecord(recordFile, maximumRecordSize, &tooLarge);
        if (tooLarge) {
            refuse(folder, QStringLiteral("the record is larger than 1 MiB"));
            continue;
        }
        if (!bytes)
            continue; // unfinished here: still being written or not arrived yet
        const auto record = KavoShareRecord::decoded(*bytes);
        if (!record) {
            refuse(folder, QStringLiteral("the record cannot be read"));
            continue;
        }
        if (record->id != QUuid::fromString(name)) {
            refuse(folder, QStringLiteral("the record's id is not its folder's name"));
            continue;
        }
        if (!isValidItemName(record->name)) {
            refuse(folder, QStringLiteral("the record's name is not a plain file name"));
            continue;
        }
        if (record->kind != KavoShareRecord::Kind::text) {
            const EntryKind content = entryAt(folder + u'/' + record->name);
            if (content.exists && !content.regular) {
                refuse(folder, QStringLiteral("the content is a link or not a file"));
                continue;
            }
        }
        records.append(*record);
    }
    std::sort(records.begin(), records.end(),
              [](const KavoShareRecord& a, const KavoShareRecord& b) {
                  if (a.addedAt != b.addedAt)
                      return a.addedAt < b.addedAt;
                  return KavoShareRecord::idString(a.id) < KavoShareRecord::idString(b.id);
              });
    return records;
}

QList<KavoShareStore::Upload> KavoShareStore::confirmUploads(const QString& origin) const
{
    QList<Upload> uploading;
    for (KavoShareRecord record : list()) {
        if (record.origin != origin || record.uploaded)
            continue;
        const auto items = itemsFolder();
        if (!items)
            continue;
        const QString folder = itemFolder(*items, record.id);
        const QString content = folder + u'/' + record.name;
        const auto c = container();
        std::optional<SyncError> error = c ? c->uploadingError(content) : std::nullopt;
        // The container is a plain folder: the content is uploaded once it is all there.
        const EntryKind entry = entryAt(content);
        if (!error && entry.regular && entry.size == record.byteCount) {
            record.uploaded = true;
            SyncFiles::coordinatedWrite(record.encoded(), folder + u'/' + recordFileName);
            continue;
        }
        uploading.append({record, error});
    }
    return uploading;
}

QStringList KavoShareStore::pendingUploadFiles(const QString& origin) const
{
    QStringList files;
    for (const KavoShareRecord& record : list()) {
        if (record.origin != origin || record.uploaded ||
            record.kind == KavoShareRecord::Kind::text)
            continue;
        if (const auto items = itemsFolder())
            files.append(itemFolder(*items, record.id) + u'/' + record.name);
    }
    return files;
}

std::optional<KavoShareError> KavoShareStore::copyContent(const KavoShareRecord& record,
                                                          const QString& destination) const
{
    const auto items = itemsFolder();
    if (!items)
        return KavoShareError::unavailable;
    if (!isValidItemName(record.name))
        return KavoShareError::copyFailed;
    const QString folder = itemFolder(*items, record.id);
    const QString source = folder + u'/' + record.name;
    const auto cleanUp = [&](KavoShareError error) {
        QFile::remove(destination);
        return error;
    };
    if (!SyncFiles::exists(source))
        return cleanUp(KavoShareError::gone);
    if (entryAt(folder).link || entryAt(source).link)
        return cleanUp(KavoShareError::copyFailed);
    requestDownload(source);
    QFile::remove(destination);
    if (!copyFile(source, destination))
        return cleanUp(entryAt(folder).exists ? KavoShareError::copyFailed : KavoShareError::gone);
    const QFileInfo copied(destination);
    if (!copied.exists() || copied.size() != record.byteCount)
        return cleanUp(KavoShareError::copyFailed);
    return std::nullopt;
}

bool KavoShareStore::hasCompleteContent(const KavoShareRecord& record) const
{
    if (record.kind == KavoShareRecord::Kind::text)
        return true;
    const auto items = itemsFolder();
    if (!items || !isValidItemName(record.name))
        return false;
    const QString folder = itemFolder(*items, record.id);
    if (!entryAt(folder).folder)
        return false;
    const EntryKind content = entryAt(folder + u'/' + record.name);
    return content.regular && content.size == record.byteCount;
}

void KavoShareStore::remove(const QUuid& id) const
{
    const auto items = itemsFolder();
    if (!items || entryAt(*items).link)
        return;
    removeEntry(itemFolder(*items, id));
}

void KavoShareStore::removeUnfinishedShares(const QString& origin, qint64 olderThan,
                                            const QDateTime& now) const
{
    const auto items = itemsFolder();
    if (!items || entryAt(*items).link)
        return;
    for (const QString& name : itemFolderNames(*items)) {
        const QString folder = *items + u'/' + name;
        if (!entryAt(folder).folder)
            continue; // links and files are nobody's unfinished share
        if (entryAt(folder + u'/' + recordFileName).exists ||
            entryAt(folder + QStringLiteral("/.") + recordFileName + placeholderSuffix).exists)
            continue;
        const QString marker = folder + u'/' + writerMarkerName;
        const EntryKind markerEntry = entryAt(marker);
        if (!markerEntry.regular || markerEntry.size > 4096)
            continue;
        QFile file(marker);
        if (!file.open(QIODevice::ReadOnly) || QString::fromUtf8(file.readAll()) != origin)
            continue;
        // The marker is written once, right after the folder is made: its time is the share's
        // beginning, also on file systems that keep no creation time.
        const QDateTime began = QFileInfo(marker).lastModified();
        const qint64 age = began.isValid() ? began.msecsTo(now) : 0;
        if (age > olderThan * 1000)
            QDir(folder).removeRecursively();
    }
}
