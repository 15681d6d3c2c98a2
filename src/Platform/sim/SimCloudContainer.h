#pragma once

#include "Platform/CloudContainer.h"

#include <QHash>
#include <QStringList>

#include <mutex>

namespace Platform::sim {

// A container in a folder the test chooses (<folder>/<container identifier>), that can be made
// unavailable, with an upload error settable per file and a record of every download request.
class SimCloudContainer final : public CloudContainer {
public:
    explicit SimCloudContainer(QString folder);

    std::optional<QString> rootFolder(const QString& containerIdentifier) const override;
    void requestDownload(const QString& path) override;
    std::optional<CloudError> uploadingError(const QString& path) const override;

    void setAvailable(bool available);
    // none clears the file's error.
    void setUploadingError(const QString& path, std::optional<CloudError> error);
    QStringList downloadRequests() const;

private:
    mutable std::mutex mutex_;
    QString folder_;
    bool available_ = true;
    QHash<QString, CloudError> uploadingErrors_;
    QStringList downloadRequests_;
};

} // namespace Platform::sim
