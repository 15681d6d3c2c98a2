#include "Platform/linux/files/StatxFileMetadata.h"

#include "Platform/Log.h"
#include "Platform/Platform.h"

#include <QCoreApplication>
#include <QFile>
#include <QSet>
#include <QThread>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace Platform::linux_backend {

namespace {

QDateTime fromStatx(const struct statx_timestamp& t)
{
    return QDateTime::fromMSecsSinceEpoch(qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000, Qt::UTC);
}

void sayUnnamable(const QString& folder, const char* name)
{
    static std::mutex lock;
    static QSet<QByteArray> said;
    const QByteArray key = QFile::encodeName(folder) + '/' + name;
    {
        const std::lock_guard guard(lock);
        if (said.contains(key))
            return;
        said.insert(key);
    }
    // Bytes shown as escapes: the name is not text, and the log takes text.
    QString shown;
    for (const char* c = name; *c; ++c) {
        const auto byte = static_cast<unsigned char>(*c);
        shown += byte >= 0x20 && byte < 0x7f
                     ? QString(QChar(byte))
                     : QStringLiteral("\\x%1").arg(byte, 2, 16, QChar(u'0'));
    }
    QCoreApplication* app = QCoreApplication::instance();
    const QString message =
        QStringLiteral("%1: the file named \"%2\" is not listed: its name is not valid UTF-8")
            .arg(folder, shown);
    const auto write = [message] {
        if (installed().log)
            log().warning(QStringLiteral("files"), message);
    };
    // The log belongs to the main thread; a listing on another hands its line over.
    if (app && QThread::currentThread() != app->thread())
        QMetaObject::invokeMethod(app, write, Qt::QueuedConnection);
    else
        write();
}

struct DirCloser {
    void operator()(DIR* d) const { closedir(d); }
};

} // namespace

std::variant<FileStatus, int> StatxFileMetadata::status(const QString& path) const
{
    const auto native = QFile::encodeName(path);
    struct statx sx {};
    if (statx(AT_FDCWD, native.constData(), AT_SYMLINK_NOFOLLOW,
              STATX_TYPE | STATX_SIZE | STATX_MTIME | STATX_BTIME, &sx) != 0)
        return errno;
    FileStatus result;
    const auto mode = sx.stx_mode & S_IFMT;
    result.kind = mode == S_IFREG   ? FileStatus::Kind::regular
                  : mode == S_IFDIR ? FileStatus::Kind::directory
                  : mode == S_IFLNK ? FileStatus::Kind::symbolicLink
                                    : FileStatus::Kind::other;
    if (result.kind == FileStatus::Kind::regular && (sx.stx_mask & STATX_SIZE))
        result.size = qint64(sx.stx_size);
    if (sx.stx_mask & STATX_BTIME)
        result.birth = fromStatx(sx.stx_btime);
    if (sx.stx_mask & STATX_MTIME)
        result.modified = fromStatx(sx.stx_mtime);
    return result;
}

std::variant<FolderListing, int> StatxFileMetadata::list(const QString& folder) const
{
    std::unique_ptr<DIR, DirCloser> dir(opendir(QFile::encodeName(folder).constData()));
    if (!dir)
        return errno;
    FolderListing listing;
    errno = 0;
    while (const dirent* e = readdir(dir.get())) {
        const char* n = e->d_name;
        if (!(n[0] == '.' && (n[1] == '\0' || (n[1] == '.' && n[2] == '\0')))) {
            const QString name = QFile::decodeName(n);
            // A name that is not valid text in the system's encoding cannot be named again
            // from its decoded form: it is left out, and said once.
            if (QFile::encodeName(name) != QByteArrayView(n)) {
                sayUnnamable(folder, n);
                ++listing.unnamable;
            } else {
                listing.names << name;
            }
        }
        errno = 0;
    }
    if (errno != 0)
        return errno;
    return listing;
}

std::optional<bool> StatxFileMetadata::screenCapture(const QString& path) const
{
    const auto native = QFile::encodeName(path);
    const auto size = lgetxattr(native.constData(), screenCaptureAttribute, nullptr, 0);
    // ENODATA (no attribute), ENOTSUP (no "user." attributes here) and every other failure
    // alike mean that the file does not say.
    if (size <= 0 || size > 4096)
        return std::nullopt;
    QByteArray bytes(size, '\0');
    if (lgetxattr(native.constData(), screenCaptureAttribute, bytes.data(), size_t(size)) != size)
        return std::nullopt;
    return propertyListBoolean(bytes);
}

std::optional<int> StatxFileMetadata::setScreenCapture(const QString& path, bool value)
{
    const auto bytes = binaryPropertyListBoolean(value);
    if (lsetxattr(QFile::encodeName(path).constData(), screenCaptureAttribute, bytes.constData(),
                  size_t(bytes.size()), 0) != 0)
        return errno;
    return std::nullopt;
}

std::optional<int> StatxFileMetadata::makePrivateFolder(const QString& folder) const
{
    const auto native = QFile::encodeName(folder);
    if (mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        return errno;
    struct stat st {};
    if (lstat(native.constData(), &st) != 0)
        return errno;
    if (!S_ISDIR(st.st_mode))
        return ENOTDIR; // a link or a file planted in its place
    if (st.st_uid != geteuid() || (st.st_mode & 077) != 0)
        return EPERM;
    return std::nullopt;
}

std::optional<int> StatxFileMetadata::removeLink(const QString& path) const
{
    const auto native = QFile::encodeName(path);
    struct stat st {};
    if (lstat(native.constData(), &st) != 0)
        return errno == ENOENT ? std::nullopt : std::optional<int>(errno);
    if (S_ISREG(st.st_mode))
        return std::nullopt;
    if (S_ISDIR(st.st_mode))
        return EISDIR;
    if (unlink(native.constData()) != 0)
        return errno;
    return std::nullopt;
}

} // namespace Platform::linux_backend
