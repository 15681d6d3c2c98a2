#include "SyncFolderKit/SyncStorage.h"

#include "FileKit/PrivateFiles.h"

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

std::optional<QString> SyncStorage::directory(const QString& name, QString* refusal) const
{
    const auto base = root();
    if (!base)
        return std::nullopt;
    return subdirectory(*base, name, refusal);
}

std::optional<QString> SyncStorage::subdirectory(const QString& base, const QString& name,
                                                 QString* refusal)
{
    // Feature folder names are the app's own constants, but one that is not a plain name
    // would put a feature's files outside the root.
    if (!SyncFiles::isValidName(name))
        return std::nullopt;
    const QString folder = base + u'/' + name;
    // mkdir, not mkpath: mkpath would accept a link to a folder as the folder itself.
    if (SyncFiles::checkFolder(folder) == SyncFolderCheck::missing) {
        QDir().mkpath(base);
        QDir().mkdir(folder);
        // What the folder will hold is the user's data: the owner's alone from the start.
        FileKit::narrowFoldersOf(folder + QStringLiteral("/."));
    }
    const SyncFolderCheck check = SyncFiles::checkFolder(folder);
    // A folder that could not be made is left for the later writes to meet, as before.
    if (check == SyncFolderCheck::usable || check == SyncFolderCheck::missing)
        return folder;
    if (refusal)
        *refusal = folder + QStringLiteral(": ") + SyncFiles::describe(check);
    return std::nullopt;
}
