#include "Platform/RegularFile.h"

#include "FileKit/RegularFile.h"

namespace Platform::RegularFile {

Result read(const QString& path, qint64 maximumSize)
{
    // These are the user's and the system's own files, which are often links (a dotfile
    // manager's, the distribution's alternatives): followed, with the target held to the rules.
    FileKit::ReadResult file = FileKit::read(path, {maximumSize, FileKit::Links::follow});
    if (file.isLoaded())
        return {std::move(file.bytes), Status::loaded, {}};
    if (file.isMissing())
        return {};
    QString why = file.reason();
    if (file.status == FileKit::ReadStatus::tooLarge)
        why = QStringLiteral("larger than %1 bytes").arg(maximumSize);
    return {{}, Status::unreadable, why};
}

} // namespace Platform::RegularFile
