#pragma once

#include "Platform/CloudContainer.h"

namespace Platform::linux_backend {

// The container as a plain folder: <cloud root>/<container identifier>. The cloud root is
// "$APP_STORE/Cloud" while "APP_STORE" is set (so no test run touches the user's real sync
// folder), else $TOLVANE_CLOUD_ROOT when it is an absolute path, else
// $XDG_DATA_HOME/Tolvane/Cloud. Reads the environment through `Platform::process()` and the
// folders through `Platform::paths()` at every call.
class FolderCloudContainer final : public CloudContainer {
public:
    // The folder that holds the containers, by the rules above; not created.
    static QString cloudRoot();

    std::optional<QString> rootFolder(const QString& containerIdentifier) const override;
    // Every file of a plain folder is already here; fetching is the folder-sync tool's job.
    void requestDownload(const QString&) override {}
    // A plain folder has no upload of its own to fail.
    std::optional<CloudError> uploadingError(const QString&) const override { return std::nullopt; }
};

} // namespace Platform::linux_backend
