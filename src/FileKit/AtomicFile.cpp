#include "FileKit/AtomicFile.h"

#include "FileKit/PrivateFiles.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QStringView>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FileKit {

namespace {

WriteResult failure(WriteStatus status, int error)
{
    return {status, error != 0 ? error : EIO};
}

} // namespace

QString folderOf(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash < 0)
        return QStringLiteral(".");
    if (slash == 0)
        return QStringLiteral("/");
    return path.left(slash);
}

QString nameOf(const QString& path)
{
    return path.mid(path.lastIndexOf(u'/') + 1);
}

QString WriteResult::reason() const
{
    switch (status) {
    case WriteStatus::written:
        return {};
    case WriteStatus::link:
        return QStringLiteral("it is a link, which is not written through");
    case WriteStatus::notRegular:
        return QStringLiteral("it is not a regular file");
    case WriteStatus::ownerNotKept:
        return QStringLiteral("the new file cannot keep the owner of the old one");
    case WriteStatus::failed:
        break;
    }
    return QString::fromLocal8Bit(std::strerror(systemError != 0 ? systemError : EIO));
}

bool writeAll(int fd, const QByteArray& bytes)
{
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (written == 0) {
            errno = EIO;
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

int createTemporary(const QString& destination, QString& temporaryPath, mode_t mode)
{
    const QString prefix = folderOf(destination) + QStringLiteral("/.") + nameOf(destination);
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QString candidate = prefix + u'.' +
                                  QString::number(QRandomGenerator::global()->generate64(), 16) +
                                  QLatin1String(temporarySuffix);
        const QByteArray native = QFile::encodeName(candidate);
        int fd;
        do {
            fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                        mode);
        } while (fd < 0 && errno == EINTR);
        if (fd >= 0) {
            temporaryPath = candidate;
            return fd;
        }
        if (errno != EEXIST)
            return -1;
    }
    errno = EEXIST;
    return -1;
}

QString destinationOfTemporary(const QString& entry)
{
    const QLatin1String suffix(temporarySuffix);
    if (!entry.startsWith(u'.') || !entry.endsWith(suffix))
        return {};
    const qsizetype dot = entry.lastIndexOf(u'.', entry.size() - suffix.size() - 1);
    if (dot <= 1)
        return {};
    const QStringView digits =
        QStringView(entry).mid(dot + 1, entry.size() - suffix.size() - dot - 1);
    if (digits.isEmpty() || digits.size() > 16)
        return {};
    for (const QChar c : digits) {
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f')))
            return {};
    }
    return entry.mid(1, dot - 1);
}

bool isTemporaryOf(const QString& entry, const QString& destinationName)
{
    return !destinationName.isEmpty() && destinationOfTemporary(entry) == destinationName;
}

int removeAbandonedTemporaries(const QString& folder, const QString& destinationName)
{
    int removed = 0;
    const QStringList entries =
        QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted);
    for (const QString& entry : entries) {
        const bool ours = destinationName.isEmpty() ? !destinationOfTemporary(entry).isEmpty()
                                                    : isTemporaryOf(entry, destinationName);
        if (ours && ::unlink(QFile::encodeName(folder + u'/' + entry).constData()) == 0)
            ++removed;
    }
    return removed;
}

bool syncFolder(const QString& folder)
{
    const int fd =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

WriteResult replace(const QString& path, const QByteArray& bytes, const WriteOptions& options)
{
    return replace(
        path, [&bytes](int fd) { return writeAll(fd, bytes); }, options);
}

WriteResult replace(const QString& path, const std::function<bool(int fd)>& produce,
                    const WriteOptions& options)
{
    const QByteArray target = QFile::encodeName(path);
    if (target.isEmpty() || nameOf(path).isEmpty())
        return failure(WriteStatus::failed, EINVAL);
    struct stat existing {};
    bool exists = false;
    if (::lstat(target.constData(), &existing) == 0) {
        if (options.onlyNew)
            return failure(WriteStatus::failed, EEXIST);
        if (S_ISLNK(existing.st_mode))
            return failure(WriteStatus::link, ELOOP);
        if (!S_ISREG(existing.st_mode))
            return failure(WriteStatus::notRegular, S_ISDIR(existing.st_mode) ? EISDIR : EINVAL);
        exists = true;
    } else if (errno != ENOENT) {
        return failure(WriteStatus::failed, errno);
    }

    const bool owners = options.ownerOnly || isPrivate(path);
    QString temporary;
    // Private until it has the mode of the file it replaces.
    const int fd = createTemporary(path, temporary,
                                   exists   ? 0600
                                   : owners ? ownerOnly(options.newFileMode)
                                            : options.newFileMode);
    if (fd < 0)
        return failure(WriteStatus::failed, errno);
    const QByteArray temporaryName = QFile::encodeName(temporary);
    bool open = true;
    const auto fail = [&](WriteStatus status, int error) {
        if (open)
            ::close(fd);
        ::unlink(temporaryName.constData());
        return failure(status, error);
    };
    if (exists) {
        struct stat made {};
        if (::fstat(fd, &made) != 0)
            return fail(WriteStatus::failed, errno);
        if ((made.st_uid != existing.st_uid || made.st_gid != existing.st_gid) &&
            ::fchown(fd, existing.st_uid, existing.st_gid) != 0)
            return fail(WriteStatus::ownerNotKept, errno);
        // The user's data only ever narrows to the owner: a file made 0400 stays 0400.
        const mode_t mode = existing.st_mode & 07777;
        if (::fchmod(fd, owners ? ownerOnly(mode) : mode) != 0)
            return fail(WriteStatus::failed, errno);
    }
    if (const int refused = WriteInterlude::current().refusal(path))
        return fail(WriteStatus::failed, refused);
    errno = 0;
    if (!produce(fd))
        return fail(WriteStatus::failed, errno);
    // The first failing step's error number is the one that counts: a full disk shows up in
    // the write, the flush or the close, depending on the file system.
    if (::fsync(fd) != 0)
        return fail(WriteStatus::failed, errno);
    open = false;
    if (::close(fd) != 0)
        return fail(WriteStatus::failed, errno);
    const int renamed = options.onlyNew ? ::renameat2(AT_FDCWD, temporaryName.constData(), AT_FDCWD,
                                                      target.constData(), RENAME_NOREPLACE)
                                        : ::rename(temporaryName.constData(), target.constData());
    if (renamed != 0)
        return fail(WriteStatus::failed, errno);
    if (owners)
        narrowFoldersOf(path);
    // Makes the rename itself survive a crash; a failure here does not undo the write.
    syncFolder(folderOf(path));
    return {WriteStatus::written, 0};
}

} // namespace FileKit
