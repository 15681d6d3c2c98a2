#pragma once

// Where the sync folders are: the "Documents" folder of the app's cloud container, one folder
// per syncing feature beneath it. Every syncing feature and the storage check of the app model
// go through the one shared instance; the app gives it its container once at start-up.
// Any thread may call any member.

#include "SyncFolderKit/SyncContainer.h"

#include <QString>

#include <memory>
#include <mutex>
#include <optional>

class SyncStorage final {
public:
    static inline const QString iCloudContainerID = QStringLiteral("iCloud.com.varnoli.tolvane");

    // A setting of earlier versions that named a sync folder of the user's choice. The kit
    // cannot reach user defaults, so whoever builds the app's storage removes this key from the
    // standard defaults once, when it first uses `shared()`.
    static inline const QString retiredLocationKey = QStringLiteral("sync.location.folder");

    static SyncStorage& shared();

    SyncStorage() = default;
    explicit SyncStorage(std::shared_ptr<SyncContainer> container);
    SyncStorage(const SyncStorage&) = delete;
    SyncStorage& operator=(const SyncStorage&) = delete;

    // Replaces the container; none makes every sync folder unavailable.
    void setContainer(std::shared_ptr<SyncContainer> container);
    std::shared_ptr<SyncContainer> container() const;

    // The container's "Documents" folder, looked up afresh at every call; none without a
    // container or while it is unavailable.
    std::optional<QString> root() const;
    // root/name, created with any missing folders above it (a creation failure is left for the
    // later writes to meet); none without a root or for a name that is not one path component.
    // None too when the entry there is a link, not a folder, or another user's: the feature then
    // keeps its own copy and writes nothing, and `refusal` (when given) says why.
    std::optional<QString> directory(const QString& name, QString* refusal = nullptr) const;
    // `folder`/name as `directory` makes and checks it, for a feature's own subfolder.
    static std::optional<QString> subdirectory(const QString& folder, const QString& name,
                                               QString* refusal = nullptr);

private:
    mutable std::mutex mutex_;
    std::shared_ptr<SyncContainer> container_;
};
