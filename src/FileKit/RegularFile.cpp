#include "FileKit/RegularFile.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FileKit {

namespace {

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    int get() const { return fd_; }

private:
    int fd_;
};

ReadResult refused(ReadStatus status, int error = 0)
{
    ReadResult result;
    result.status = status;
    result.systemError = error;
    return result;
}

// The status of a look at the path or the descriptor that did not find a regular file; loaded
// when it did.
ReadStatus kindOf(const struct stat& info)
{
    if (S_ISREG(info.st_mode))
        return ReadStatus::loaded;
    if (S_ISLNK(info.st_mode))
        return ReadStatus::link;
    if (S_ISFIFO(info.st_mode))
        return ReadStatus::fifo;
    if (S_ISSOCK(info.st_mode))
        return ReadStatus::socket;
    if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode))
        return ReadStatus::device;
    if (S_ISDIR(info.st_mode))
        return ReadStatus::folder;
    return ReadStatus::failed;
}

ReadStatus statusOfError(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return ReadStatus::missing;
    case ELOOP:
        return ReadStatus::linkLoop;
    case EACCES:
    case EPERM:
        return ReadStatus::noPermission;
    case ENXIO:
        return ReadStatus::socket; // what opening a socket answers
    default:
        return ReadStatus::failed;
    }
}

FileStamp stampOf(const struct stat& info)
{
    return {static_cast<quint64>(info.st_dev), static_cast<quint64>(info.st_ino),
            static_cast<qint64>(info.st_size),
            static_cast<qint64>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec};
}

} // namespace

QString ReadResult::reason() const
{
    QString why;
    switch (status) {
    case ReadStatus::loaded:
    case ReadStatus::missing:
        return {};
    case ReadStatus::link:
        why = systemError == ENOENT ? QStringLiteral("it is a link to nothing")
                                    : QStringLiteral("it is a link, which is not followed");
        break;
    case ReadStatus::linkLoop:
        why = QStringLiteral("its links lead round in a loop");
        break;
    case ReadStatus::fifo:
        why = QStringLiteral("it is a FIFO");
        break;
    case ReadStatus::socket:
        why = QStringLiteral("it is a socket");
        break;
    case ReadStatus::device:
        why = QStringLiteral("it is a device");
        break;
    case ReadStatus::folder:
        why = QStringLiteral("it is a folder");
        break;
    case ReadStatus::tooLarge:
        why = QStringLiteral("it is larger than the limit");
        break;
    case ReadStatus::empty:
        why = QStringLiteral("it is empty");
        break;
    case ReadStatus::noPermission:
        why = QStringLiteral("it may not be read");
        break;
    case ReadStatus::vanished:
        why = QStringLiteral("it changed while it was read");
        break;
    case ReadStatus::failed:
        why = systemError != 0 ? QString::fromLocal8Bit(std::strerror(systemError))
                               : QStringLiteral("it is not a regular file");
        break;
    }
    return why;
}

int openRegular(const QString& path, Links links, ReadStatus* refusal, int* systemError,
                struct stat* opened)
{
    const auto refuse = [&](ReadStatus status, int error = 0) {
        if (refusal)
            *refusal = status;
        if (systemError)
            *systemError = error;
        return -1;
    };
    const QByteArray name = QFile::encodeName(path);
    if (name.isEmpty())
        return refuse(ReadStatus::missing);
    const bool follow = links == Links::follow;

    // A look first, so that a FIFO or a device is never even opened (opening some devices has
    // effects of its own).
    struct stat seen {};
    if ((follow ? ::stat(name.constData(), &seen) : ::lstat(name.constData(), &seen)) != 0) {
        const int error = errno;
        struct stat link {};
        if (error == ENOENT && follow && ::lstat(name.constData(), &link) == 0)
            return refuse(ReadStatus::link, ENOENT);
        return refuse(statusOfError(error), error);
    }
    if (const ReadStatus kind = kindOf(seen); kind != ReadStatus::loaded)
        return refuse(kind);

    // Non-blocking, so that a FIFO swapped in after the look cannot hang the open either.
    const int flags = O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | (follow ? 0 : O_NOFOLLOW);
    int fd;
    do {
        fd = ::open(name.constData(), flags);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        const int error = errno;
        if (error == ELOOP && !follow)
            return refuse(ReadStatus::link, error);
        return refuse(statusOfError(error), error);
    }
    // The kind judged again on the descriptor itself: what was swapped in after the look.
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        const int error = errno;
        ::close(fd);
        return refuse(ReadStatus::failed, error);
    }
    if (const ReadStatus kind = kindOf(info); kind != ReadStatus::loaded) {
        ::close(fd);
        return refuse(kind);
    }
    if (opened)
        *opened = info;
    return fd;
}

ReadResult read(const QString& path, const ReadOptions& options)
{
    ReadStatus refusal = ReadStatus::failed;
    int openError = 0;
    struct stat info {};
    const int fd = openRegular(path, options.links, &refusal, &openError, &info);
    if (fd < 0)
        return refused(refusal, openError);
    const Descriptor file(fd);
    ReadResult result;
    result.stamp = stampOf(info);
    const auto refuse = [&](ReadStatus status, int error = 0) {
        result.status = status;
        result.systemError = error;
        return result;
    };
    if (info.st_size > options.maximumSize)
        return refuse(ReadStatus::tooLarge);
    ReadInterlude::current().opened();

    // The size can change between the look and the read; never read past the cap.
    QByteArray bytes;
    bytes.resize(qsizetype(info.st_size) + 1);
    qsizetype filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            if (bytes.size() > options.maximumSize)
                return refuse(ReadStatus::tooLarge);
            bytes.resize(qMin<qint64>(bytes.size() * 2 + 1, options.maximumSize + 1));
        }
        const ssize_t count =
            ::read(file.get(), bytes.data() + filled, size_t(bytes.size() - filled));
        if (count < 0) {
            if (errno == EINTR)
                continue;
            return refuse(ReadStatus::failed, errno);
        }
        if (count == 0)
            break;
        filled += count;
    }
    if (filled > options.maximumSize)
        return refuse(ReadStatus::tooLarge);
    // Cut short of the size it had when opened: someone truncated it in place mid-read (a
    // writer that does not replace by rename), so the bytes are part old, part nothing.
    if (filled < qsizetype(info.st_size))
        return refuse(ReadStatus::vanished);
    if (filled == 0 && options.refuseEmpty)
        return refuse(ReadStatus::empty);
    bytes.truncate(filled);
    result.bytes = std::move(bytes);
    result.status = ReadStatus::loaded;
    return result;
}

void ScriptedReadInterlude::opened()
{
    if (change_)
        change_();
}

} // namespace FileKit
