#include "Platform/linux/FolderCloudContainer.h"

#include "Platform/Paths.h"
#include "Platform/Platform.h"
#include "Platform/ProcessInfo.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>

namespace Platform::linux_backend {

QString FolderCloudContainer::cloudRoot()
{
    if (const auto store = process().environmentValue(QStringLiteral("APP_STORE")))
        return QDir::cleanPath(QDir(*store).absoluteFilePath(QStringLiteral("Cloud")));
    // A relative root would depend on the working folder of whoever launched the app.
    const auto chosen = process().environmentValue(QStringLiteral("TOLVANE_CLOUD_ROOT"));
    if (chosen && QDir::isAbsolutePath(*chosen))
        return QDir::cleanPath(*chosen);
    return QDir::cleanPath(paths().dataHome() + QStringLiteral("/Tolvane/Cloud"));
}

std::optional<QString> FolderCloudContainer::rootFolder(const QString& containerIdentifier) const
{
    if (containerIdentifier.isEmpty() || containerIdentifier.contains(u'/') ||
        containerIdentifier.contains(QChar(0)) || containerIdentifier.startsWith(u'.'))
        return std::nullopt;
    const QString folder = cloudRoot() + u'/' + containerIdentifier;
    if (!QDir().mkpath(folder) || !QFileInfo(folder).isDir())
        return std::nullopt;
    return folder;
}

std::optional<CloudError> FolderCloudContainer::uploadingError(const QString& path) const
{
    const std::lock_guard guard(mutex_);
    const auto found = fullWrites_.constFind(QDir::cleanPath(path));
    if (found == fullWrites_.constEnd())
        return std::nullopt;
    return CloudError{
        storageFullDomain, storageFullCode,
        std::make_shared<const CloudError>(CloudError{systemErrorDomain, *found, {}})};
}

void FolderCloudContainer::noteWriteResult(const QString& path, int error)
{
    const std::lock_guard guard(mutex_);
    if (error == ENOSPC || error == EDQUOT)
        fullWrites_.insert(QDir::cleanPath(path), error);
    else
        fullWrites_.remove(QDir::cleanPath(path));
}

} // namespace Platform::linux_backend
