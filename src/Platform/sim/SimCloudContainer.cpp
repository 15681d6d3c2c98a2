#include "Platform/sim/SimCloudContainer.h"

#include <QDir>

namespace Platform::sim {

SimCloudContainer::SimCloudContainer(QString folder) : folder_(std::move(folder)) {}

std::optional<QString> SimCloudContainer::rootFolder(const QString& containerIdentifier) const
{
    const std::lock_guard guard(mutex_);
    if (!available_ || containerIdentifier.isEmpty() || containerIdentifier.contains(u'/'))
        return std::nullopt;
    const QString folder = QDir::cleanPath(folder_ + u'/' + containerIdentifier);
    QDir().mkpath(folder);
    return folder;
}

void SimCloudContainer::requestDownload(const QString& path)
{
    const std::lock_guard guard(mutex_);
    downloadRequests_.append(path);
}

std::optional<CloudError> SimCloudContainer::uploadingError(const QString& path) const
{
    const std::lock_guard guard(mutex_);
    const auto it = uploadingErrors_.constFind(path);
    if (it == uploadingErrors_.constEnd())
        return std::nullopt;
    return *it;
}

void SimCloudContainer::setAvailable(bool available)
{
    const std::lock_guard guard(mutex_);
    available_ = available;
}

void SimCloudContainer::setUploadingError(const QString& path, std::optional<CloudError> error)
{
    const std::lock_guard guard(mutex_);
    if (error)
        uploadingErrors_.insert(path, *error);
    else
        uploadingErrors_.remove(path);
}

QStringList SimCloudContainer::downloadRequests() const
{
    const std::lock_guard guard(mutex_);
    return downloadRequests_;
}

} // namespace Platform::sim
