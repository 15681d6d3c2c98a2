#include "Platform/SyncFolderMove.h"

#include "FileKit/AtomicFile.h"
#include "FileKit/PrivateFiles.h"
#include "FileKit/RegularFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

namespace {

using Kind = SyncFolderMoveError::Kind;

QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

// The path with its nearest existing folder resolved through any links, so a link to the old
// folder or a path through one is recognised.
QString resolved(const QString& path)
{
    QString existing = path;
    QString rest;
    while (!QFileInfo::exists(existing)) {
        const qsizetype slash = existing.lastIndexOf(u'/');
        if (slash <= 0)
            return path;
        rest = existing.mid(slash) + rest;
        existing = existing.left(slash);
    }
    return QDir::cleanPath(QFileInfo(existing).canonicalFilePath() + rest);
}

bool inside(const QString& path, const QString& folder)
{
    return path.startsWith(folder == QLatin1String("/") ? folder : folder + u'/');
}

std::optional<QByteArray> digest(const QString& path)
{
    // Only a regular file, opened without blocking: a pipe in its place must not stall the move.
    const int fd = FileKit::openRegular(path, FileKit::Links::refuse);
    if (fd < 0)
        return std::nullopt;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (got == 0)
            break;
        hash.addData(QByteArrayView(buffer, got));
    }
    ::close(fd);
    return hash.result();
}

bool sameContent(const QString& a, const QString& b)
{
    if (QFileInfo(a).size() != QFileInfo(b).size())
        return false;
    const auto first = digest(a);
    const auto second = digest(b);
    return first && second && *first == *second;
}

// Copies one regular file to `target`, which must not exist, keeping its mode and times; the
// bytes land under a temporary name first and the folder is flushed after the rename, so a half
// copy never has the file's name, and a file that appeared under the name meanwhile is never
// replaced. 0 or the system's error.
int copyFile(const QString& source, const QString& target)
{
    // Not blocking: a pipe put in the file's place after the walk must not stall the move.
    FileKit::ReadStatus refusal = FileKit::ReadStatus::failed;
    int openError = 0;
    struct stat status {};
    const int in =
        FileKit::openRegular(source, FileKit::Links::refuse, &refusal, &openError, &status);
    if (in < 0)
        return openError != 0 ? openError : EINVAL;
    const auto copy = [&](int out) {
        char buffer[1 << 16];
        for (;;) {
            const ssize_t got = ::read(in, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                return false;
            if (got == 0)
                break;
            if (!FileKit::writeAll(out, QByteArray::fromRawData(buffer, got)))
                return false;
        }
        const struct timespec times[2] = {status.st_atim, status.st_mtim};
        ::futimens(out, times);
        // A sync file holds the user's data: it lands the owner's alone.
        ::fchmod(out, FileKit::ownerOnly(status.st_mode));
        return true;
    };
    FileKit::WriteOptions options;
    options.newFileMode = FileKit::ownerOnly(status.st_mode);
    options.onlyNew = true;
    options.ownerOnly = true;
    const FileKit::WriteResult written = FileKit::replace(target, copy, options);
    ::close(in);
    return written.isWritten() ? 0 : written.systemError;
}

struct MovedEntry {
    QString relative;
    bool folder = false;
    // The new folder has this file already, with the same bytes.
    bool present = false;
};

} // namespace

bool folderHoldsFiles(const QString& folder)
{
    QDirIterator entries(folder,
                         QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        entries.next();
        const QFileInfo info = entries.fileInfo();
        if (!info.isDir() || info.isSymLink())
            return true;
    }
    return false;
}

void removeEmptyFolders(const QString& folder)
{
    const QFileInfo info(folder);
    if (!info.isDir() || info.isSymLink())
        return;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot))
        removeEmptyFolders(dir.filePath(name));
    QDir().rmdir(folder);
}

SyncFolderMoveResult moveSyncFolder(const QString& fromPath, const QString& toPath)
{
    SyncFolderMoveResult result;
    if (!QDir::isAbsolutePath(fromPath) || !QDir::isAbsolutePath(toPath)) {
        result.error = SyncFolderMoveError{Kind::notFullPath};
        return result;
    }
    const QString from = QDir::cleanPath(fromPath);
    QString to = QDir::cleanPath(toPath);
    // A link to a folder stands for that folder: the move goes into it, never over the link.
    if (const QFileInfo link(to); link.isSymLink() && link.isDir())
        to = link.canonicalFilePath();
    const QFileInfo fromInfo(from);
    const QFileInfo toInfo(to);
    if (toInfo.exists() && (!toInfo.isDir() || toInfo.isSymLink())) {
        result.error = SyncFolderMoveError{Kind::targetNotFolder, to};
        return result;
    }
    if (!fromInfo.exists()) {
        if (!QDir().mkpath(to))
            result.error = SyncFolderMoveError{Kind::targetNotMade, to};
        return result;
    }
    if (!fromInfo.isDir() || fromInfo.isSymLink()) {
        result.error = SyncFolderMoveError{Kind::sourceNotFolder, from};
        return result;
    }
    const QString realFrom = resolved(from);
    const QString realTo = resolved(to);
    if (realFrom == realTo)
        return result;
    if (inside(realTo, realFrom)) {
        result.error = SyncFolderMoveError{Kind::targetInsideSource, to};
        return result;
    }
    if (inside(realFrom, realTo)) {
        result.error = SyncFolderMoveError{Kind::sourceInsideTarget, to};
        return result;
    }

    // Every entry, parents before what they hold; anything but folders and regular files stops
    // the move, as it could not be carried over as it is.
    QList<MovedEntry> entries;
    QDirIterator walk(from, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                      QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        walk.next();
        const QFileInfo info = walk.fileInfo();
        const QString relative = walk.filePath().mid(from.size() + 1);
        if (info.isSymLink() || (!info.isDir() && !info.isFile())) {
            result.error = SyncFolderMoveError{Kind::specialEntry, relative};
            return result;
        }
        entries.append({relative, info.isDir(), false});
    }
    std::stable_sort(entries.begin(), entries.end(), [](const MovedEntry& a, const MovedEntry& b) {
        return a.relative.count(u'/') < b.relative.count(u'/');
    });
    for (MovedEntry& entry : entries) {
        const QFileInfo target(to + u'/' + entry.relative);
        if (!target.exists() && !target.isSymLink())
            continue;
        const bool fits = !target.isSymLink() && (entry.folder ? target.isDir() : target.isFile());
        if (fits && !entry.folder && sameContent(from + u'/' + entry.relative, target.filePath()))
            entry.present = true;
        else if (!fits || !entry.folder) {
            result.error = SyncFolderMoveError{Kind::contentsDiffer, entry.relative};
            return result;
        }
    }

    // On one file system a folder that holds nothing yet is simply replaced by the old one.
    if (!toInfo.exists() || !folderHoldsFiles(to)) {
        removeEmptyFolders(to);
        QDir().mkpath(QFileInfo(to).path());
        if (std::rename(native(from).constData(), native(to).constData()) == 0) {
            result.renamed = true;
            return result;
        }
    }

    // Copy, check, then empty the old folder; any failure first undoes what was made.
    QStringList made;
    const auto undo = [&made] {
        for (auto it = made.crbegin(); it != made.crend(); ++it) {
            if (QFileInfo(*it).isDir())
                QDir().rmdir(*it);
            else
                QFile::remove(*it);
        }
    };
    {
        // The folders above the new one that are missing, top first, so an undo takes them too.
        QStringList missing;
        for (QString up = to; !QFileInfo::exists(up) && up.size() > 1; up = QFileInfo(up).path())
            missing.prepend(up);
        for (const QString& folder : missing) {
            if (!QDir().mkdir(folder)) {
                const int error = errno;
                undo();
                result.error = SyncFolderMoveError{Kind::folderNotMade, folder, error};
                return result;
            }
            made.append(folder);
        }
    }
    for (const MovedEntry& entry : entries) {
        const QString source = from + u'/' + entry.relative;
        const QString target = to + u'/' + entry.relative;
        if (entry.present || (entry.folder && QFileInfo(target).isDir()))
            continue;
        int error = 0;
        if (entry.folder) {
            struct stat status {};
            const mode_t mode =
                ::stat(native(source).constData(), &status) == 0 ? status.st_mode & 0777 : 0700;
            if (::mkdir(native(target).constData(), mode) != 0)
                error = errno;
        } else {
            error = copyFile(source, target);
        }
        if (error == 0)
            made.append(target);
        if (error == 0 && !entry.folder && !sameContent(source, target))
            error = EIO;
        if (error != 0) {
            undo();
            result.error = SyncFolderMoveError{Kind::notCopied, entry.relative, error};
            return result;
        }
    }

    // Everything is in the new folder and checked: the old one goes, deepest entries first.
    for (auto it = entries.crbegin(); it != entries.crend(); ++it) {
        const QString path = from + u'/' + it->relative;
        const bool gone = it->folder ? QDir().rmdir(path) : QFile::remove(path);
        if (!gone)
            result.leftBehind.append(it->relative);
    }
    if (result.leftBehind.isEmpty())
        QDir().rmdir(from);
    return result;
}

} // namespace Platform
