#include "Platform/linux/files/FolderCloudContainer.h"

#include "Platform/Paths.h"
#include "Platform/Platform.h"
#include "Platform/ProcessInfo.h"
#include "Platform/SyncFolderMove.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace Platform::linux_backend {

namespace {

std::mutex& choiceMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::optional<QString>& chosen()
{
    static std::optional<QString> folder;
    return folder;
}

bool& keepsRetired()
{
    static bool keeps = false;
    return keeps;
}

} // namespace

void FolderCloudContainer::setChosenFolder(std::optional<QString> folder)
{
    if (folder && (folder->isEmpty() || !QDir::isAbsolutePath(*folder)))
        folder.reset();
    if (folder)
        folder = QDir::cleanPath(*folder);
    const std::lock_guard guard(choiceMutex());
    chosen() = std::move(folder);
    // A choice settles which of the two folders is in use.
    keepsRetired() = false;
}

std::optional<QString> FolderCloudContainer::chosenFolder()
{
    const std::lock_guard guard(choiceMutex());
    return chosen();
}

QString FolderCloudContainer::standardFolder()
{
    return QDir::cleanPath(paths().dataHome() + QStringLiteral("/Tolvane/Sync"));
}

QString FolderCloudContainer::retiredFolder(const QString& containerIdentifier)
{
    return QDir::cleanPath(paths().dataHome() + QStringLiteral("/Tolvane/Cloud/") +
                           containerIdentifier);
}

FolderCloudContainer::Location FolderCloudContainer::location(const QString& containerIdentifier)
{
    const auto choice = chosenFolder();
    if (const auto store = process().environmentValue(QStringLiteral("APP_STORE"))) {
        if (choice)
            return {*choice, Source::chosen};
        return {QDir::cleanPath(QDir(*store).absoluteFilePath(QStringLiteral("Sync"))),
                Source::testStore};
    }
    // A relative root would depend on the working folder of whoever launched the app.
    const auto root = process().environmentValue(QStringLiteral("TOLVANE_CLOUD_ROOT"));
    if (root && QDir::isAbsolutePath(*root))
        return {QDir::cleanPath(*root + u'/' + containerIdentifier), Source::environment};
    if (choice)
        return {*choice, Source::chosen};
    bool retired;
    {
        const std::lock_guard guard(choiceMutex());
        retired = keepsRetired();
    }
    if (retired)
        return {retiredFolder(containerIdentifier), Source::retired};
    return {standardFolder(), Source::standard};
}

QString FolderCloudContainer::adoptRetiredFolder(const QString& containerIdentifier)
{
    {
        const std::lock_guard guard(choiceMutex());
        keepsRetired() = false;
    }
    if (location(containerIdentifier).source != Source::standard)
        return {};
    const QString retired = retiredFolder(containerIdentifier);
    const QString standard = standardFolder();
    const QFileInfo old(retired);
    if (!old.isDir() || old.isSymLink() || !folderHoldsFiles(retired))
        return {};
    if (QFileInfo::exists(standard) && folderHoldsFiles(standard)) {
        const std::lock_guard guard(choiceMutex());
        keepsRetired() = true;
        return QStringLiteral("both ") + retired + QStringLiteral(" and ") + standard +
               QStringLiteral(" hold sync files; still syncing through the first, move its "
                              "contents on the General settings page to merge them");
    }
    // Empty folders left where the standard folder goes give way.
    removeEmptyFolders(standard);
    QDir().mkpath(QFileInfo(standard).path());
    if (std::rename(QFile::encodeName(retired).constData(),
                    QFile::encodeName(standard).constData()) != 0) {
        const int error = errno;
        const std::lock_guard guard(choiceMutex());
        keepsRetired() = true;
        return QStringLiteral("could not rename ") + retired + QStringLiteral(" to ") + standard +
               QStringLiteral(" (") + QString::fromLocal8Bit(std::strerror(error)) +
               QStringLiteral("); still syncing through the first");
    }
    // The folder that held the retired one goes too when nothing else is in it.
    QDir().rmdir(QFileInfo(retired).path());
    return QStringLiteral("moved ") + retired + QStringLiteral(" to ") + standard;
}

void FolderCloudContainer::resetForTesting()
{
    const std::lock_guard guard(choiceMutex());
    chosen().reset();
    keepsRetired() = false;
}

std::optional<QString> FolderCloudContainer::rootFolder(const QString& containerIdentifier) const
{
    if (containerIdentifier.isEmpty() || containerIdentifier.contains(u'/') ||
        containerIdentifier.contains(QChar(0)) || containerIdentifier.startsWith(u'.'))
        return std::nullopt;
    const QString folder = location(containerIdentifier).folder;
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
