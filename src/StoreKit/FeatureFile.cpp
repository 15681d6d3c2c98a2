#include "StoreKit/FeatureFile.h"

#include "FileKit/AtomicFile.h"
#include "FileKit/RegularFile.h"

#include <QFile>

#include <cerrno>
#include <sys/stat.h>

namespace StoreKit::FeatureFile {

ReadResult read(const QString& path, qint64 maximumSize)
{
    // The user's own data folder, where a link may be a dotfile manager's: followed, with what
    // it names held to the same rules.
    FileKit::ReadResult file = FileKit::read(path, {maximumSize, FileKit::Links::follow});
    if (file.isLoaded())
        return {std::move(file.bytes), ReadStatus::loaded};
    if (file.isMissing())
        return {{}, ReadStatus::missing};
    return {{}, ReadStatus::unreadable}; // a dangling link among others
}

WriteResult write(const QString& path, const QByteArray& bytes, const Decodes& decodes)
{
    WriteResult result;
    struct stat existing {};
    if (::lstat(QFile::encodeName(path).constData(), &existing) == 0) {
        const bool link = S_ISLNK(existing.st_mode);
        if (!link && !S_ISREG(existing.st_mode))
            return result;
        const ReadResult current = link ? ReadResult{{}, ReadStatus::unreadable} : read(path);
        if (current.status != ReadStatus::loaded || !decodes(current.bytes)) {
            result.movedAsidePath = FileKit::moveAside(path);
            if (result.movedAsidePath.isEmpty())
                return result;
        }
    } else if (errno != ENOENT) {
        return result;
    }
    result.written = FileKit::replace(path, bytes).isWritten();
    return result;
}

} // namespace StoreKit::FeatureFile
