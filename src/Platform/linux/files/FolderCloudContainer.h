#pragma once

#include "Platform/CloudContainer.h"

#include <QHash>

#include <mutex>

namespace Platform::linux_backend {

// The container as a plain folder, the user's sync folder. Where it lies, first rule that holds:
// - "APP_STORE" set: the folder the run chose (`setChosenFolder`), else "$APP_STORE/Sync", so no
//   test run touches the user's real sync folder;
// - $TOLVANE_CLOUD_ROOT an absolute path: <that root>/<container identifier>;
// - the folder the user chose on the General settings page;
// - $XDG_DATA_HOME/Tolvane/Sync (or the folder earlier versions used, while
//   `adoptRetiredFolder` keeps it).
// Reads the environment through `Platform::process()` and the folders through
// `Platform::paths()` at every call.
class FolderCloudContainer final : public CloudContainer {
public:
    enum class Source { testStore, environment, chosen, standard, retired };
    struct Location {
        QString folder;
        Source source = Source::standard;
        bool operator==(const Location&) const = default;
    };

    // The container folder by the rules above, for the app's container identifier; not created.
    static Location location(const QString& containerIdentifier);
    // The folder the user chose, an absolute path, or none for the standard folder. Kept for
    // the process: the app sets it from its defaults at launch and after each move. Either way
    // the folder of earlier versions is no longer kept in use.
    static void setChosenFolder(std::optional<QString> folder);
    static std::optional<QString> chosenFolder();

    // $XDG_DATA_HOME/Tolvane/Sync, and the folder earlier versions kept in its place.
    static QString standardFolder();
    static QString retiredFolder(const QString& containerIdentifier);
    // Run once at launch, before any sync: where the standard folder is the one in use and
    // only the retired one holds files, renames it to the standard folder. When both hold
    // files, leaves both and keeps using the retired one. Returns what it did for the log;
    // empty when there was nothing to do.
    static QString adoptRetiredFolder(const QString& containerIdentifier);

    std::optional<QString> rootFolder(const QString& containerIdentifier) const override;
    // Every file of a plain folder is already here; fetching is the folder-sync tool's job.
    void requestDownload(const QString&) override {}
    // A plain folder's upload is the write into it: a file whose last write failed for lack of
    // space (ENOSPC, or EDQUOT for a full quota) reports the storage-full error, wrapping the
    // system's error, until a write of it succeeds.
    std::optional<CloudError> uploadingError(const QString& path) const override;
    void noteWriteResult(const QString& path, int error) override;
    bool errorsComeFromWrites() const override { return true; }

    // The error domain and code of a refused upload for lack of space.
    static inline const QString storageFullDomain = QStringLiteral("NSCocoaErrorDomain");
    static constexpr qint64 storageFullCode = 4354;
    static inline const QString systemErrorDomain = QStringLiteral("NSPOSIXErrorDomain");

    static void resetForTesting();

private:
    mutable std::mutex mutex_;
    QHash<QString, int> fullWrites_;
};

} // namespace Platform::linux_backend
