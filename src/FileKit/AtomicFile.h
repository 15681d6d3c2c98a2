#pragma once

// The one way Tolvane replaces a file: the new bytes go into a fresh temporary file beside the
// target, are flushed to the disk, and are renamed over the target, whose folder is flushed in
// turn. A reader (here, or on another computer through whatever carries a sync folder) sees the
// old file or the new one, never a part, and a crash at any point leaves one of the two. The
// new file keeps the owner and mode of the one it replaces, but that a file holding the user's
// data (below a private root, or written `ownerOnly`) is the owner's alone (PrivateFiles.h). A link
// or anything but a regular file at the target is refused and left as it is: the bytes never land
// where a link points. Any thread may call these; they keep no state.

#include "FileKit/Installed.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <sys/types.h>

namespace FileKit {

enum class WriteStatus {
    written,
    link,         // a link stands at the target
    notRegular,   // a folder, a FIFO, a device … stands at the target
    ownerNotKept, // the new file cannot be given the old one's owner
    failed,       // the system refused a step (`systemError` says which error)
};

struct WriteOptions {
    // The mode of a file that did not exist before, narrowed by the umask.
    mode_t newFileMode = 0666;
    // Only a new file: anything at the target, also what appeared there during the write, is
    // left as it is and the write fails with EEXIST (a copy that must never land over a file).
    bool onlyNew = false;
    // The user's data outside every private root (a sync folder the user chose): made for the
    // owner alone, an older file narrowed, its folder too, as below a private root.
    bool ownerOnly = false;
};

struct WriteResult {
    WriteStatus status = WriteStatus::failed;
    // The system's error number of a failure (ELOOP for a link, EISDIR or EINVAL for what is
    // not a regular file); 0 when written.
    int systemError = 0;

    bool isWritten() const { return status == WriteStatus::written; }
    // Why nothing was written, for a log line; empty when written.
    QString reason() const;
};

// Writes `bytes` as the new content of `path` under the rules above. A failure leaves the
// previous file as it was and no temporary file behind.
WriteResult replace(const QString& path, const QByteArray& bytes, const WriteOptions& options = {});

// The same, for content too large to hold in memory: `produce` writes it to the descriptor of
// the temporary file and answers false (errno set) when it could not.
WriteResult replace(const QString& path, const std::function<bool(int fd)>& produce,
                    const WriteOptions& options = {});

// What a replace meets as it writes: nothing, unless a test installs one that answers an error
// number for a path (ENOSPC: the disk is full), which the write then fails with as a real one
// would, after its temporary file was made. Installed before the writes it concerns start.
class WriteInterlude : public Installed<WriteInterlude> {
public:
    virtual ~WriteInterlude() = default;
    virtual int refusal(const QString& /*path*/) { return 0; }
};

// Writes all of `bytes` to `fd`, going on after short writes and interruptions.
bool writeAll(int fd, const QByteArray& bytes);

// Creates a fresh temporary file for `destination` in the destination's own folder (so the
// rename never crosses a file system): "." + its name + "." + random hexadecimal digits +
// ".tmp", opened with O_EXCL and O_NOFOLLOW so that neither another writer nor a link planted
// under the name can take it. Returns the open write-only descriptor (close-on-exec) and sets
// `temporaryPath`, or -1 with errno set. `mode` is narrowed by the umask.
int createTemporary(const QString& destination, QString& temporaryPath, mode_t mode = 0666);

inline constexpr char temporarySuffix[] = ".tmp";

// The name of the destination whose temporary `entry` (a bare file name) is, when `entry` is a
// name `createTemporary` gives; empty otherwise.
QString destinationOfTemporary(const QString& entry);
// True for a name `createTemporary` gives a temporary file of `destinationName`.
bool isTemporaryOf(const QString& entry, const QString& destinationName);

// Removes from `folder` the temporary files that writes killed before their rename left behind:
// those of `destinationName`, or all of them when it is empty. Only call it where no live
// writer of those names can be at work. The number removed.
int removeAbandonedTemporaries(const QString& folder, const QString& destinationName = {});

// The folder part of `path` ("." for a bare name, "/" at the root) and its last name.
QString folderOf(const QString& path);
QString nameOf(const QString& path);

// Flushes a folder's entries (a rename in it) to the disk; false when it could not.
bool syncFolder(const QString& folder);

} // namespace FileKit
