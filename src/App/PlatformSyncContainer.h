#pragma once

// Hands the sync-folder kit the platform's cloud container. The app builds one over the
// installed container service and gives it to `SyncStorage::shared()` at start-up.

#include "Platform/CloudContainer.h"
#include "SyncFolderKit/SyncContainer.h"

#include <memory>

class PlatformSyncContainer final : public SyncContainer {
public:
    explicit PlatformSyncContainer(std::shared_ptr<Platform::CloudContainer> cloud);

    std::optional<QString> containerFolder(const QString& identifier) const override;
    // Whatever lies in the container folder is the container's to carry; there is no separate
    // step that hands a file over.
    bool makeUbiquitous(const QString& path) override;
    void requestDownload(const QString& path) override;
    std::optional<SyncError> uploadingError(const QString& path) const override;
    void noteWriteResult(const QString& path, int error) override;
    bool errorsComeFromWrites() const override;

    // The platform's error as the kit sees it, wrapped errors included.
    static SyncError converted(const Platform::CloudError& error);

private:
    std::shared_ptr<Platform::CloudContainer> cloud_;
};
