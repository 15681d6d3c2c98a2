#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// How a favourite file or folder is found again after it was moved or renamed: a small record
// of the file's path and identity (device, inode and birth time), made when it is added. Moved
// within its folder or to a nearby one under the home, the same inode turns up again. Any
// thread; every call reads the file system and never follows more than it must.
namespace Platform::Bookmarks {

// The record of the file or folder at `path`; none when nothing stands there.
std::optional<QByteArray> make(const QString& path);

struct Resolved {
    QString path;
    bool stale = false; // found somewhere else than the record says: make a new record
};

// Where the file of `bookmark` is now: at the recorded path when the same file is still there,
// else in the recorded path's old folder, else in the folder above it or one of its other
// subfolders (never the root's), else within three levels below `searchRoot` (dot
// folders and links left out). None for a record that is no record or a file not found.
std::optional<Resolved> resolve(const QByteArray& bookmark, const QString& searchRoot);

} // namespace Platform::Bookmarks
