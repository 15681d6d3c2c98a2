#pragma once

// How one device's file goes into a sync folder and how the other devices' files come back.
// Each syncing feature keeps one file per device in its folder: a device writes only its own
// file and reads everyone else's, skipping conflict copies and files that are not here yet.
// Paths are absolute local paths. Nothing here reports an error: a failure gives an empty or
// false result and the caller tries again on its next tick. Any thread may call any member.
//
// Writes are coordinated with the other processes on this machine through a lock file in the
// folder, and land by renaming a finished, flushed temporary file over the destination, so a
// reader (here or on a peer, through whatever carries the folder) never sees a missing or
// half-written file. Names the kit keeps for itself begin with "." and are never read as a
// device's file.

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

class SyncStorage;

class SyncFiles final {
public:
    SyncFiles() = delete;

    // A peer's file above this size is not read at all: no device writes anything near it, so
    // such a file is damaged or hostile, and reading it whole could exhaust memory.
    static constexpr qint64 maximumPeerFileSize = 64'000'000;

    // The same as `storage.directory(name)`.
    static std::optional<QString> directory(const QString& name, const SyncStorage& storage);

    // True when `name` may become one path component: not empty, no "/", no NUL, not "." or
    // "..", and no leading "." (those names belong to placeholders and the kit's own files).
    // Device names, from this device or read from a peer, are checked before any path is made.
    static bool isValidName(const QString& name);
    // True when `name` may name this device's own file: a valid name that readers would not
    // skip as a conflict copy ("box 2"), since a file under such a name reaches no peer.
    static bool isValidDeviceName(const QString& name);
    // folder/deviceName.pathExtension when the device name is valid (`isValidDeviceName`) and
    // the result stays a direct child of `folder`; none otherwise.
    static std::optional<QString> deviceFile(const QString& folder, const QString& deviceName,
                                             const QString& pathExtension);

    // Replaces this device's file with `bytes`. The first publish of a path in a run also asks
    // the container to carry the file; a failure is not reported and the next publish of the
    // path tries that again.
    static void publish(const QByteArray& bytes, const QString& destination);
    // Replaces the file at `destination` with `bytes` as one atomic step; true on success.
    // A failure leaves the previous file as it was and no temporary file behind. Temporary
    // files of `destination` that a killed write left behind are removed first.
    static bool coordinatedWrite(const QByteArray& bytes, const QString& destination);

    // The files of the other devices in `folder` with the given extension (no dot), by device
    // name (the file name without its last extension). Skips the own device's file, conflict
    // copies, names that are not valid device names and files that are only placeholders (for
    // those a download is requested). Files larger than `maximumPeerFileSize` are skipped and
    // their paths appended to `tooLarge` when given, so the caller can say so in its log.
    static QMap<QString, QByteArray> readOtherDevices(const QString& folder,
                                                      const QString& excluding,
                                                      const QString& pathExtension,
                                                      QStringList* tooLarge = nullptr);
    // The same with a cap of the caller's: a feature whose own files may be larger than
    // `maximumPeerFileSize` passes its largest size plus a margin.
    static QMap<QString, QByteArray>
    readOtherDevices(const QString& folder, const QString& excluding, const QString& pathExtension,
                     qint64 maximumFileSize, QStringList* tooLarge = nullptr);
    // The file's bytes when it is here and a regular file of at most `maximumPeerFileSize`
    // (`tooLarge` is set when it is bigger); none while only its placeholder exists. A download
    // is requested whenever the file or its placeholder exists.
    static std::optional<QByteArray> read(const QString& file, bool* tooLarge = nullptr);
    static std::optional<QByteArray> read(const QString& file, qint64 maximumFileSize,
                                          bool* tooLarge = nullptr);

    // The placeholder of a file not yet downloaded: "." + its name + ".icloud", beside it.
    static QString placeholderURL(const QString& file);
    // True when the file or its placeholder exists.
    static bool exists(const QString& file);
    // True for the name of a conflict copy: it ends in one space and one or more ASCII digits.
    static bool isICloudDuplicate(const QString& name);
};
