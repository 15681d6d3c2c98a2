#pragma once

#include <QByteArray>
#include <QString>

// How Platform reads a file of the user's or the system's that it is handed (a defaults suite,
// the information list beside the executable, a desktop entry): FileKit's reader with links
// followed, so a file replaced by a pipe, a device or a link to either can neither hang a
// launch nor fill the memory. Outside files (a peer's) go to FileKit directly, links refused.
namespace Platform::RegularFile {

// Far larger than any such file Tolvane writes.
inline constexpr qint64 defaultMaximumSize = 16 * 1024 * 1024;

enum class Status {
    loaded,     // `bytes` holds the whole file
    missing,    // nothing stands at the path (a dangling link counts as unreadable)
    unreadable, // not a regular file once links are followed, cannot be opened, or too large
};

struct Result {
    QByteArray bytes;
    Status status = Status::missing;
    // Why the file is unreadable, for a log line; empty otherwise.
    QString error;
};

// Reads the file at `path`. Never blocks on what it opens: the kind of file is checked on the
// opened descriptor, so a regular file swapped for a pipe after a look is still refused.
Result read(const QString& path, qint64 maximumSize = defaultMaximumSize);

} // namespace Platform::RegularFile
