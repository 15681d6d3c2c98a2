#include "StoreKit/FeatureFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace StoreKit::FeatureFile {

ReadResult read(const QString& path, qint64 maximumSize)
{
    const QByteArray name = QFile::encodeName(path);
    if (name.isEmpty())
        return {{}, ReadStatus::missing};
    // Non-blocking, and the kind of file is judged on the descriptor itself: a pipe swapped in
    // after any look at the path can then neither hang the open nor the read.
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        struct stat link {};
        if (errno == ENOENT && ::lstat(name.constData(), &link) != 0)
            return {{}, ReadStatus::missing};
        return {{}, ReadStatus::unreadable}; // a dangling link among others
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return {{}, ReadStatus::unreadable};
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > maximumSize)
        return {{}, ReadStatus::unreadable};
    // The size can change between the look and the read; never read past the cap.
    QByteArray bytes = file.read(maximumSize + 1);
    if (bytes.size() > maximumSize || file.error() != QFileDevice::NoError)
        return {{}, ReadStatus::unreadable};
    return {std::move(bytes), ReadStatus::loaded};
}

WriteResult write(const QString& path, const QByteArray& bytes, const Decodes& decodes)
{
    WriteResult result;
    const QFileInfo existing(path);
    if (existing.exists() || existing.isSymLink()) {
        if (!existing.isFile() && !existing.isSymLink())
            return result;
        const ReadResult current = read(path);
        if (current.status != ReadStatus::loaded || !decodes(current.bytes)) {
            result.movedAsidePath = moveAside(path);
            if (result.movedAsidePath.isEmpty())
                return result;
        }
    }
    QSaveFile file(path);
    // Unbuffered, so that a short write (a full disk) shows in `write`'s answer: through the
    // buffer it would surface only at commit, which then takes the cut file for the whole.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return result;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return result;
    }
    result.written = file.commit();
    return result;
}

} // namespace StoreKit::FeatureFile
