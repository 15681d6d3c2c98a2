#pragma once

#include "Platform/FolderEvents.h"

namespace Platform::linux_backend {

// Folder events from inotify: one descriptor per followed folder, read on a QSocketNotifier.
// IN_Q_OVERFLOW counts as lost events; the folder's own deletion, move or unmount as a changed
// root, after which the same path is followed again if a folder is there by then.
class InotifyFolderEvents final : public FolderEvents {
public:
    std::unique_ptr<FolderWatch>
    watch(const QString& folder, std::function<void(const FolderEventBatch&)> deliver) override;
};

} // namespace Platform::linux_backend
