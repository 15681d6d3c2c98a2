#include "SyncFolderKit/SyncStorage.h"

#include "SyncFolderKit/SyncFiles.h"

#include <QDir>

SyncStorage& SyncStorage::shared()
{
    static SyncStorage storage;
    return storage;
}

SyncStorage::SyncStorage(std::shared_ptr<SyncContainer> container)
    : container_(std::move(container))
{}

void SyncStorage::setContainer(std::shared_ptr<SyncContainer> container)
{
    const std::lock_guard guard(mutex_);
    container_ = std::move(container);
}

std::shared_ptr<SyncContainer> SyncStorage::container() const
{
    const std::lock_guard guard(mutex_);
    return container_;
}

std::optional<QString> SyncStorage::root() const
{
    const auto current = container();
    if (!current)
        return std::nullopt;
    const auto folder = current->containerFolder(iCloudContainerID);
    if (!folder || folder->isEmpty())
        return std::nullopt;
    return QDir::cleanPath(*folder + QStringLiteral("/Documents"));
}

std::optional<QString> SyncStorage::directory(const QString& name) const
{
    // Feature folder names are the app's own constants, but one that is not a plain name
    // would put a feature's files outside the root.
    if (!SyncFiles::isValidName(name))
        return std::nullopt;
    const auto base = root();
    if (!base)
        return std::nullopt;
    const QString folder = *base + u'/' + name;
    QDir().mkpath(folder);
    return folder;
}
