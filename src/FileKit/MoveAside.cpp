#include "FileKit/MoveAside.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>

namespace FileKit {

namespace {

enum class NameState { free, taken, unknown };

NameState stateOf(const QString& candidate)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(candidate).constData(), &info) == 0)
        return NameState::taken;
    return errno == ENOENT ? NameState::free : NameState::unknown;
}

} // namespace

QString asideName(const QString& path)
{
    const QString base = path + QLatin1String(unreadableSuffix);
    for (int n = 1;; ++n) {
        const QString candidate = n == 1 ? base : base + u'.' + QString::number(n);
        switch (stateOf(candidate)) {
        case NameState::free:
            return candidate;
        case NameState::taken:
            continue;
        case NameState::unknown:
            // Every further name would meet the same: the folder, the disk or the links are
            // the cause, not this name.
            return {};
        }
    }
}

QString moveAside(const QString& path)
{
    const QByteArray from = QFile::encodeName(path);
    for (int attempt = 0; attempt < 8; ++attempt) {
        const QString aside = asideName(path);
        if (aside.isEmpty())
            return {};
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
