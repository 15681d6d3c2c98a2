#pragma once

#include "Platform/FolderEvents.h"

namespace Platform::linux_backend {

// Folder events from inotify: one inotify instance per process, shared by every watch and read
// on a QSocketNotifier, its events handed to the watches by descriptor. IN_Q_OVERFLOW counts as
// lost events for every watch; the folder's own deletion, move or unmount as a changed root,
// after which the same path is followed again if a folder is there by then.
class InotifyFolderEvents final : public FolderEvents {
public:
    std::unique_ptr<FolderWatch>
    watch(const QString& folder, std::function<void(const FolderEventBatch&)> deliver) override;
};

} // namespace Platform::linux_backend
