#pragma once

#include "Platform/FileMetadata.h"

namespace Platform::linux_backend {

// File facts from the kernel: statx (birth time where the file system keeps one), readdir and
// the "user." extended attributes (lgetxattr, lsetxattr; a file system without them answers
// none).
class StatxFileMetadata : public FileMetadata {
public:
    std::variant<FileStatus, int> status(const QString& path) const override;
    std::variant<FolderListing, int> list(const QString& folder) const override;
    std::optional<bool> screenCapture(const QString& path) const override;
    std::optional<int> setScreenCapture(const QString& path, bool value) override;
    std::optional<int> makePrivateFolder(const QString& folder) const override;
    std::optional<int> removeLink(const QString& path) const override;
};

} // namespace Platform::linux_backend
