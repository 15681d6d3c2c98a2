#pragma once

// The cloud container that carries the app's sync folders between the user's machines. On
// Linux it is a plain folder that the user's own folder-sync tool carries, so every file in it
// is always here and nothing reports upload errors; the simulation gives tests a folder of
// their choice, settable upload errors and a record of download requests.
// Any thread may call any member, also at the same time.

#include <QString>

#include <memory>
#include <optional>

namespace Platform {

// An error of the container's upload machinery: a domain and a code, optionally wrapping the
// error that caused it.
struct CloudError {
    QString domain;
    qint64 code = 0;
    std::shared_ptr<const CloudError> underlying;
};

class CloudContainer {
public:
    virtual ~CloudContainer() = default;

    // The local folder of the container with this identifier, created when missing; none when
    // the container is unavailable. Resolved afresh at every call.
    virtual std::optional<QString> rootFolder(const QString& containerIdentifier) const = 0;
    // Asks for the file at `path` to be fetched to this machine.
    virtual void requestDownload(const QString& path) = 0;
    // The error that keeps the file at `path` from being uploaded; none when there is none.
    virtual std::optional<CloudError> uploadingError(const QString& path) const = 0;
    // Hears how a write of the device's own file at `path` ended: 0 for success, else the
    // system's error number.
    virtual void noteWriteResult(const QString& path, int error)
    {
        (void)path;
        (void)error;
    }
    // Whether every error `uploadingError` reports comes from a write told through
    // `noteWriteResult` (a container whose uploads are plain writes).
    virtual bool errorsComeFromWrites() const { return false; }
};

} // namespace Platform
