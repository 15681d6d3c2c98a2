#include "FileKit/MoveAside.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>

namespace FileKit {

namespace {

bool isFree(const QString& candidate)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(candidate).constData(), &info) != 0 && errno == ENOENT;
}

} // namespace

QString asideName(const QString& path)
{
    const QString base = path + QLatin1String(unreadableSuffix);
    if (isFree(base))
        return base;
    for (int n = 2;; ++n) {
        const QString candidate = base + u'.' + QString::number(n);
        if (isFree(candidate))
            return candidate;
    }
}

QString moveAside(const QString& path)
{
    const QByteArray from = QFile::encodeName(path);
    for (int attempt = 0; attempt < 8; ++attempt) {
        const QString aside = asideName(path);
        // RENAME_NOREPLACE: a name taken between the look and the move is not overwritten.
        if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, QFile::encodeName(aside).constData(),
                        RENAME_NOREPLACE) == 0)
            return aside;
        if (errno == EINVAL || errno == ENOSYS) {
            // A file system that cannot refuse to replace: the look above has to do.
            return std::rename(from.constData(), QFile::encodeName(aside).constData()) == 0
                       ? aside
                       : QString();
        }
        if (errno != EEXIST)
            return {};
    }
    return {};
}

} // namespace FileKit
