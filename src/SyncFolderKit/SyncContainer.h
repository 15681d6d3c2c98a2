#pragma once

// What the sync-folder kit needs of the cloud container that carries its folders between the
// user's machines. The kit declares it so that it stays free of the platform layer; the app
// hands `SyncStorage` an implementation over the platform's container service, tests one over a
// temporary folder. Every member may be called from any thread, also at the same time.

#include <QString>

#include <memory>
#include <optional>

// An error as the container reports it: a domain and a code, optionally wrapping the error
// that caused it (the quota test looks through the wrapping).
struct SyncError {
    QString domain;
    qint64 code = 0;
    std::shared_ptr<const SyncError> underlying;

    // The domain and code of an upload refused because the user's cloud storage is full.
    static inline const QString cocoaErrorDomain = QStringLiteral("NSCocoaErrorDomain");
    static constexpr qint64 ubiquitousFileNotUploadedDueToQuota = 4354;
};

class SyncContainer {
public:
    virtual ~SyncContainer() = default;

    // The local folder of the container with this identifier; none while the container is
    // unavailable (sync storage off or unreachable). Asked afresh at every use.
    virtual std::optional<QString> containerFolder(const QString& identifier) const = 0;
    // Tells the container that the device's own file at `path` (already complete in its place)
    // is to be carried to the other devices from now on; false when the container refuses.
    virtual bool makeUbiquitous(const QString& path) = 0;
    // Asks for the file at `path` to be fetched to this machine; a file already here is left
    // alone. Nothing is reported back: a later read finds the file once it has arrived.
    virtual void requestDownload(const QString& path) = 0;
    // The error that keeps the file at `path` from being uploaded; none when there is none or
    // the upload state cannot be read.
    virtual std::optional<SyncError> uploadingError(const QString& path) const = 0;
    // Hears how a write of the device's own file at `path` ended: 0 for success, else the
    // system's error number. A container whose uploads are plain writes reports a full disk
    // through `uploadingError` from this.
    virtual void noteWriteResult(const QString& path, int error)
    {
        (void)path;
        (void)error;
    }
    // Whether every error `uploadingError` reports is the result of a write told through
    // `noteWriteResult`: then an error only appears with such a write, and nothing needs
    // looking at on a timer while there is none.
    virtual bool errorsComeFromWrites() const { return false; }
};
