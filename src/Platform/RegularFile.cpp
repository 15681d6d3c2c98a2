#include "Platform/RegularFile.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform::RegularFile {

namespace {

struct Descriptor {
    explicit Descriptor(int value) : fd(value) {}
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int fd;
};

Result failed(const QString& why)
{
    return {{}, Status::unreadable, why};
}

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

Result read(const QString& path, qint64 maximumSize)
{
    const QByteArray name = QFile::encodeName(path);
    if (name.isEmpty())
        return {};
    // Non-blocking, so that opening a pipe with no writer returns at once instead of waiting.
    Descriptor file(::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (file.fd < 0) {
        const int error = errno;
        struct stat link {};
        if (error == ENOENT && ::lstat(name.constData(), &link) != 0)
            return {};
        return failed(systemError(error));
    }
    struct stat info {};
    if (::fstat(file.fd, &info) != 0)
        return failed(systemError(errno));
    if (!S_ISREG(info.st_mode))
        return failed(QStringLiteral("not a regular file"));
    if (info.st_size > maximumSize)
        return failed(QStringLiteral("larger than %1 bytes").arg(maximumSize));
    // The size can grow between the look and the read; never read past the cap.
    QByteArray bytes;
    bytes.resize(qsizetype(info.st_size) + 1);
    qsizetype filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            if (bytes.size() > maximumSize)
                return failed(QStringLiteral("larger than %1 bytes").arg(maximumSize));
            bytes.resize(qMin<qint64>(bytes.size() * 2 + 1, maximumSize + 1));
        }
        const ssize_t count = ::read(file.fd, bytes.data() + filled, size_t(bytes.size() - filled));
        if (count < 0) {
            if (errno == EINTR)
                continue;
            return failed(systemError(errno));
        }
        if (count == 0)
            break;
        filled += count;
    }
    if (filled > maximumSize)
        return failed(QStringLiteral("larger than %1 bytes").arg(maximumSize));
    bytes.truncate(filled);
    return {std::move(bytes), Status::loaded, {}};
}

} // namespace Platform::RegularFile
