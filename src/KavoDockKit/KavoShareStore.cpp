#include "KavoDockKit/KavoShareStore.h"

#include "FileKit/AtomicFile.h"
#include "FileKit/PrivateFiles.h"
#include "FileKit/RegularFile.h"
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

// Streams the regular file at `source` into `fd`, never holding the content in memory. The
// source is opened without blocking and must be a regular file once opened, so a FIFO or a
// device in an item folder (or dropped on the share) cannot hang the copy; a link is followed
// only where `links` says so.
bool streamFile(const QString& source, FileKit::Links links, int fd)
{
    const int in = FileKit::openRegular(source, links);
    if (in < 0) {
        errno = EINVAL;
        return false;
    }
    const auto closeLater = qScopeGuard([in] { ::close(in); });
    QByteArray chunk(1 << 20, Qt::Uninitialized);
    for (;;) {
        const ssize_t got = ::read(in, chunk.data(), size_t(chunk.size()));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        if (!FileKit::writeAll(fd, QByteArray::fromRawData(chunk.constData(), got)))
            return false;
    }
}

// Copies `source` to `destination` in one atomic step: the copy grows in a hidden temporary
// file beside the destination, so a reader of the folder never meets a partial content file,
// and one that a killed copy leaves is FileKit's to recognise and clear away.
bool copyFile(const QString& source, FileKit::Links links, const QString& destination)
{
    // A shared item's copy is the user's data wherever the sync folder lies.
    FileKit::WriteOptions options;
    options.ownerOnly = true;
    return FileKit::replace(
               destination, [&](int fd) { return streamFile(source, links, fd); }, options)
        .isWritten();
}

// A record file as it is now, at most `maximum` bytes, never through a link and never blocking
// on what stands there. Records are only ever replaced by a rename, so a reader meets a whole
// file without taking the folder's lock, and reading leaves nothing behind in a folder that
// another computer owns.
FileKit::ReadResult readRecord(const QString& path, qint64 maximum)
{
    if (!SyncFiles::exists(path))
        return {};
    requestDownload(path);
    return FileKit::read(path, {maximum, FileKit::Links::refuse});
}

// The hidden name the copy into an item folder used before copies went through FileKit.
bool isOldPartialCopy(const QString& entry)
{
    return entry.startsWith(u'.') && entry.endsWith(QLatin1String(".sharing"));
}

// True when the writer's marker at `marker` names `origin`.
bool isMarkedBy(const QString& marker, const QString& origin)
{
    const FileKit::ReadResult file = FileKit::read(marker, {4096, FileKit::Links::refuse});
    return file.isLoaded() && QString::fromUtf8(file.bytes) == origin;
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
    // The shared items are the user's data: their folder is the owner's alone.
    FileKit::narrowFoldersOf(items + QStringLiteral("/."));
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
    // The user's own file: a link to it is followed, as a drag of it would be.
    return write(record, [&](const QString& destination) {
        return copyFile(path, FileKit::Links::follow, destination);
    });
}

KavoShareStore::Added KavoShareStore::addImageData(const QByteArray& data,
                                                   const std::optional<QString>& typeIdentifier,
                                                   const QString& origin,
                                                   const std::optional<QString>& name) const
{
    (void)typeIdentifier; // the bytes say what they are; a caller's label may be wrong
    const ImageType type = imageType(data);
    KavoShareRecord record;
    record.id = QUuid::createUuid();
    record.kind = KavoShareRecord::Kind::image;
    record.name = name && isValidItemName(*name)
                      ? *name
                      : QStringLiteral("Image.") + QLatin1String(type.extension);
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

QList<KavoShareRecord> KavoShareStore::list(QStringList* refused, QStringList* folders) const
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
        if (folders)
            folders->append(folder);
        const QString recordFile = folder + u'/' + recordFileName;
        const EntryKind recordEntry = entryAt(recordFile);
        if (recordEntry.link) {
            refuse(folder, QStringLiteral("the record is a link"));
            continue;
        }
        const FileKit::ReadResult file = readRecord(recordFile, maximumRecordSize);
        if (file.status == FileKit::ReadStatus::tooLarge) {
            refuse(folder, QStringLiteral("the record is larger than 1 MiB"));
            continue;
        }
        if (file.isMissing())
            continue; // unfinished here: still being written or not arrived yet
        if (!file.isLoaded()) {
            // A FIFO, a device, a folder …: never opened for long, never waited on.
            refuse(folder, QStringLiteral("the record cannot be read: ") + file.reason());
            continue;
        }
        const auto record = KavoShareRecord::decoded(file.bytes);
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
                                                          const QString& destination,
                                                          bool besideExisting,
                                                          QString* landed) const
{
    const auto items = itemsFolder();
    if (!items)
        return KavoShareError::unavailable;
    if (!isValidItemName(record.name))
        return KavoShareError::copyFailed;
    const QString folder = itemFolder(*items, record.id);
    const QString source = folder + u'/' + record.name;
    if (!SyncFiles::exists(source))
        return KavoShareError::gone;
    if (entryAt(folder).link || entryAt(source).link)
        return KavoShareError::copyFailed;
    requestDownload(source);
    // Nothing at the destination is touched before the copy is whole: a short copy (a file
    // cut while it downloads) fails inside the write, and the temporary goes with it.
    const auto produce = [&](int fd) {
        if (!streamFile(source, FileKit::Links::refuse, fd))
            return false;
        struct stat written {};
        if (::fstat(fd, &written) != 0)
            return false;
        if (written.st_size != record.byteCount) {
            errno = EIO;
            return false;
        }
        return true;
    };
    FileKit::WriteOptions options;
    options.onlyNew = besideExisting;
    QString target = destination;
    FileKit::WriteResult result = FileKit::replace(target, produce, options);
    const QString base = FileKit::nameOf(destination);
    const QString where = FileKit::folderOf(destination);
    // A name taken while we looked is passed over as well: each try is for a new file alone.
    for (int n = 2; besideExisting && !result.isWritten() && result.systemError == EEXIST &&
                    n <= maximumNumberedNames;
         ++n) {
        target = where + u'/' + numberedName(base, n);
        result = FileKit::replace(target, produce, options);
    }
    if (!result.isWritten())
        return entryAt(folder).exists ? KavoShareError::copyFailed : KavoShareError::gone;
    if (landed)
        *landed = target;
    return std::nullopt;
}

QString KavoShareStore::numberedName(const QString& name, int n)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString number = QStringLiteral(" (%1)").arg(n);
    if (dot <= 0)
        return name + number;
    return name.left(dot) + number + name.mid(dot);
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
        if (!isMarkedBy(marker, origin))
            continue;
        // The marker is written once, right after the folder is made: its time is the share's
        // beginning, also on file systems that keep no creation time.
        const QDateTime began = QFileInfo(marker).lastModified();
        const qint64 age = began.isValid() ? began.msecsTo(now) : 0;
        if (age > olderThan * 1000)
            QDir(folder).removeRecursively();
    }
}

int KavoShareStore::removePartialCopies(const QString& origin) const
{
    const auto items = itemsFolder();
    if (!items || entryAt(*items).link)
        return 0;
    int removed = 0;
    for (const QString& name : itemFolderNames(*items)) {
        const QString folder = *items + u'/' + name;
        if (!entryAt(folder).folder)
            continue;
        // Only this computer's folders: another one may be copying into its own right now.
        const FileKit::ReadResult file =
            readRecord(folder + u'/' + recordFileName, maximumRecordSize);
        const auto record = file.isLoaded() ? KavoShareRecord::decoded(file.bytes) : std::nullopt;
        const bool ours =
            record ? record->origin == origin
                   : file.isMissing() && isMarkedBy(folder + u'/' + writerMarkerName, origin);
        if (!ours)
            continue;
        removed += FileKit::removeAbandonedTemporaries(folder);
        for (const QString& entry :
             QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
            if (isOldPartialCopy(entry) &&
                ::unlink(QFile::encodeName(folder + u'/' + entry).constData()) == 0)
                ++removed;
        }
    }
    return removed;
}
