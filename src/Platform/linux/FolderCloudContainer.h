#pragma once

#include "Platform/CloudContainer.h"

#include <QHash>

#include <mutex>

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
    // A plain folder's upload is the write into it: a file whose last write failed for lack of
    // space (ENOSPC, or EDQUOT for a full quota) reports the storage-full error, wrapping the
    // system's error, until a write of it succeeds.
    std::optional<CloudError> uploadingError(const QString& path) const override;
    void noteWriteResult(const QString& path, int error) override;

    // The error domain and code of a refused upload for lack of space.
    static inline const QString storageFullDomain = QStringLiteral("NSCocoaErrorDomain");
    static constexpr qint64 storageFullCode = 4354;
    static inline const QString systemErrorDomain = QStringLiteral("NSPOSIXErrorDomain");

private:
    mutable std::mutex mutex_;
    QHash<QString, int> fullWrites_;
};

} // namespace Platform::linux_backend
