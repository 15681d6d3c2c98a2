#include "App/PlatformSyncContainer.h"

PlatformSyncContainer::PlatformSyncContainer(std::shared_ptr<Platform::CloudContainer> cloud)
    : cloud_(std::move(cloud))
{}

std::optional<QString> PlatformSyncContainer::containerFolder(const QString& identifier) const
{
    return cloud_ ? cloud_->rootFolder(identifier) : std::nullopt;
}

bool PlatformSyncContainer::makeUbiquitous(const QString&)
{
    return cloud_ != nullptr;
}

void PlatformSyncContainer::requestDownload(const QString& path)
{
    if (cloud_)
        cloud_->requestDownload(path);
}

std::optional<SyncError> PlatformSyncContainer::uploadingError(const QString& path) const
{
    if (!cloud_)
        return std::nullopt;
    const auto error = cloud_->uploadingError(path);
    if (!error)
        return std::nullopt;
    return converted(*error);
}

void PlatformSyncContainer::noteWriteResult(const QString& path, int error)
{
    if (cloud_)
        cloud_->noteWriteResult(path, error);
}

bool PlatformSyncContainer::errorsComeFromWrites() const
{
    return cloud_ && cloud_->errorsComeFromWrites();
}

SyncError PlatformSyncContainer::converted(const Platform::CloudError& error)
{
    SyncError result{error.domain, error.code, nullptr};
    if (error.underlying)
        result.underlying = std::make_shared<const SyncError>(converted(*error.underlying));
    return result;
}
