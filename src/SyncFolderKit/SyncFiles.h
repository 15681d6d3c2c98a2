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

// What identifies one state of a file without reading it: a file replaced by a rename gets
// another inode, one rewritten in place another size or modification time.
struct SyncFileStamp {
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedNanoseconds = 0;
    bool operator==(const SyncFileStamp&) const = default;

    // The stamp of the entry at `path` itself (a link is not followed); none when it is missing.
    static std::optional<SyncFileStamp> of(const QString& path);
};

// Why a folder is not written into.
enum class SyncFolderCheck { usable, missing, link, notFolder, notOwned };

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
    // files of `destination` that a killed write left behind are removed first: those there
    // when this run first wrote into the folder (a folder is listed once per run).
    static bool coordinatedWrite(const QByteArray& bytes, const QString& destination);
    // The same, with the system's error number of a failure (0 on success). ENOSPC and EDQUOT
    // mean the disk or the user's quota is full; see `isStorageFull`. The container hears of
    // every result, so it can tell the storage check.
    static int writeFile(const QByteArray& bytes, const QString& destination);
    // `publish` with the result of its write (0 on success, else the error number).
    static int publishFile(const QByteArray& bytes, const QString& destination);
    static bool isStorageFull(int error);
    // Makes every later write fail with this error number (0 ends it), as a full disk would:
    // the container hears of it as of a real failure. Tests only.
    static void failWritesForTesting(int error);
    // How many times writes have listed a folder for leftover temporary files. Tests only.
    static int folderListingsForTesting();

    // Whether `folder` may be written into: a real folder (not a link to one), owned by this
    // user. A linked feature folder would send the feature's files wherever the link points.
    static SyncFolderCheck checkFolder(const QString& folder);
    // A short reason for a check that is not `usable`, for a log line.
    static QString describe(SyncFolderCheck check);

    // The other devices' files in `folder` with the given extension (no dot), by device name,
    // as `readOtherDevices` would pick them, without reading any. Placeholders are listed under
    // the real file's path.
    static QMap<QString, QString> otherDeviceFiles(const QString& folder, const QString& excluding,
                                                   const QString& pathExtension);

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
    // The same, also giving the stamp of the file exactly as it was read.
    static std::optional<QByteArray> read(const QString& file, qint64 maximumFileSize,
                                          bool* tooLarge, SyncFileStamp* stamp);

    // The placeholder of a file not yet downloaded: "." + its name + ".icloud", beside it.
    static QString placeholderURL(const QString& file);
    // True when the file or its placeholder exists.
    static bool exists(const QString& file);
    // True for the name of a conflict copy: it ends in one space and one or more ASCII digits.
    static bool isICloudDuplicate(const QString& name);
};
