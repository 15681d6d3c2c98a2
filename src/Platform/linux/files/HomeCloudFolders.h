#pragma once

#include "Platform/CloudFolders.h"

#include <functional>

namespace Platform::linux_backend {

// The sync engines' folders under the home that `home` names when asked.
class HomeCloudFolders final : public CloudFolders {
public:
    explicit HomeCloudFolders(std::function<QString()> home) : home_(std::move(home)) {}
    QList<Folder> discover() const override { return discoverUnder(home_()); }

private:
    std::function<QString()> home_;
};

} // namespace Platform::linux_backend
