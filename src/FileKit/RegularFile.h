#pragma once

// The one way Tolvane reads a whole file that it did not just make itself: a feature's JSON
// file, a defaults suite, a peer's file in the sync folder, a desktop entry. Only a regular file
// is read, and at most a cap, so a file replaced by a FIFO, a socket, a device or a link to any
// of them can neither hang the caller nor fill the memory. The kind of file is looked at before
// the open (so a FIFO or a device is never opened) and again on the opened descriptor (so one
// swapped in after the look is still refused). Any thread may call it; it keeps no state.

#include "FileKit/Installed.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <sys/stat.h>
#include <utility>

namespace FileKit {

// Far larger than any file Tolvane writes for itself.
inline constexpr qint64 defaultMaximumSize = 16 * 1024 * 1024;

enum class ReadStatus {
    loaded,       // `bytes` holds the whole file
    missing,      // nothing stands at the path
    link,         // a link where links are refused, or a link to nothing
    linkLoop,     // links that lead round in a circle
    fifo,         // a named pipe
    socket,       // a local socket
    device,       // a character or block device
    folder,       // a folder
    tooLarge,     // a regular file above the cap
    empty,        // an empty file where the caller refuses one
    noPermission, // the file may not be opened
    vanished,     // the file shrank or went while it was read: what was read is torn
    failed,       // any other failure of the system, or another kind of file
};

enum class Links {
    // Outside files (a peer's record): a link at the path is refused, never followed, so a
    // planted link cannot hand this machine's own files to the caller.
    refuse,
    // The user's own or the system's files, which are often links (dotfile managers, the
    // distribution's alternatives): the link is followed and what it names must be a regular
    // file.
    follow,
};

struct ReadOptions {
    qint64 maximumSize = defaultMaximumSize;
    Links links = Links::refuse;
    // Refuse an empty file (`ReadStatus::empty`) where an empty one can only be damage.
    bool refuseEmpty = false;
};

// What identifies one state of a file without reading it: a file replaced by a rename gets
// another inode, one rewritten in place another size or modification time.
struct FileStamp {
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedNanoseconds = 0;
    bool operator==(const FileStamp&) const = default;
};

struct ReadResult {
    QByteArray bytes;
    ReadStatus status = ReadStatus::missing;
    // The system's error number behind a refusal, when there was one.
    int systemError = 0;
    // The opened file's stamp; set whenever the file was opened, also when it was refused
    // afterwards (too large, torn).
    FileStamp stamp;

    bool isLoaded() const { return status == ReadStatus::loaded; }
    bool isMissing() const { return status == ReadStatus::missing; }
    // Something stands at the path but was not read.
    bool isRefused() const { return !isLoaded() && !isMissing(); }
    // Why the file was not read, for a log line ("it is a FIFO"); empty when it was.
    QString reason() const;
};

ReadResult read(const QString& path, const ReadOptions& options = {});

// Opens the regular file at `path` for reading under the same rules, for a caller that streams
// it (a copy too large to hold): the descriptor (close-on-exec, to be closed by the caller) with
// `opened` set to what it is, or -1 with the refusal and the system's error number set.
int openRegular(const QString& path, Links links, ReadStatus* refusal = nullptr,
                int* systemError = nullptr, struct stat* opened = nullptr);

// What happens between a read's open and its first byte: nothing, unless a test installs a
// `ScriptedReadInterlude` to change the file under the read. Reads run on worker threads too, so
// one is installed before the reads it concerns start and removed after they end.
class ReadInterlude : public Installed<ReadInterlude> {
public:
    virtual ~ReadInterlude() = default;
    virtual void opened() {}
};

// An interlude that runs `change` on the file each read has just opened.
class ScriptedReadInterlude final : public ReadInterlude {
public:
    explicit ScriptedReadInterlude(std::function<void()> change) : change_(std::move(change)) {}
    void opened() override;

private:
    std::function<void()> change_;
};

} // namespace FileKit
