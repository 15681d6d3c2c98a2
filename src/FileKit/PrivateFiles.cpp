#include "FileKit/PrivateFiles.h"

#include "FileKit/AtomicFile.h"

#include <QDir>
#include <QFile>

#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace FileKit {

namespace {

std::mutex& rootsMutex()
{
    static std::mutex mutex;
    return mutex;
}

QStringList& roots()
{
    static QStringList list;
    return list;
}

bool isBelow(const QString& path, const QString& root)
{
    return path == root || (path.startsWith(root) && path.size() > root.size() &&
                            (root.endsWith(u'/') || path.at(root.size()) == u'/'));
}

QString rootOf(const QString& path)
{
    const QString clean = QDir::cleanPath(path);
    const std::lock_guard guard(rootsMutex());
    for (const QString& root : roots()) {
        if (isBelow(clean, root))
            return root;
    }
    return {};
}

// Narrows one entry of the given kind: only this user's, never through a link.
bool narrow(const QString& path, bool folder)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat info {};
    if (::lstat(native.constData(), &info) != 0 || info.st_uid != ::geteuid())
        return false;
    if (folder ? !S_ISDIR(info.st_mode) : !S_ISREG(info.st_mode))
        return false;
    const mode_t mode = info.st_mode & 07777;
    if (mode == ownerOnly(mode))
        return true;
    return ::chmod(native.constData(), ownerOnly(mode)) == 0;
}

} // namespace

void setPrivateRoots(const QStringList& list)
{
    QStringList clean;
    for (const QString& root : list) {
        if (!root.isEmpty() && QDir::isAbsolutePath(root))
            clean.append(QDir::cleanPath(root));
    }
    const std::lock_guard guard(rootsMutex());
    roots() = clean;
}

QStringList privateRoots()
{
    const std::lock_guard guard(rootsMutex());
    return roots();
}

bool isPrivate(const QString& path)
{
    return !path.isEmpty() && QDir::isAbsolutePath(path) && !rootOf(path).isEmpty();
}

bool narrowFile(const QString& path)
{
    return narrow(path, false);
}

void narrowFoldersOf(const QString& path)
{
    const QString folder = QDir::cleanPath(folderOf(path));
    const QString root = rootOf(folder);
    if (root.isEmpty()) {
        narrow(folder, true);
        return;
    }
    narrow(root, true);
    QString at = root;
    const QStringList below = folder.mid(root.size()).split(u'/', Qt::SkipEmptyParts);
    for (const QString& name : below) {
        at += u'/' + name;
        narrow(at, true);
    }
}

} // namespace FileKit
