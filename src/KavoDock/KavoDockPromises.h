#pragma once

#include "FileKit/RegularFile.h"
#include "KavoDockKit/KavoDockItem.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The files other programs promise in a drag onto KavoDock, once their source has saved them
// into a folder of the drop's own: each is read as a dropped file is, off the main thread,
// through FileKit's capped reader. A promised picture becomes an image item with its bytes, any
// other file a file item that refers to the received file where it lies.
namespace KavoDockPromises {

// A new folder "<prefix><UUID>" in the user's temporary folder that only the user may read;
// empty when it could not be made. The folders made with the default prefix are this run's
// drop folders: each is removed when nothing needs its files any more, and every one left is
// removed when the app quits.
QString makeFolder(const QString& prefix = QStringLiteral("KavoDockPromises-"));
// Removes a drop folder of this run with all it holds; nothing for any other path. Any thread.
void removeFolder(const QString& folder);
// The drop folder of this run that holds `path`, or empty. Any thread.
QString folderHolding(const QString& path);
// A drop on the share: the folder's files are needed only until the share has its copies.
void markForSharing(const QString& folder);
// The share has copied these files: the drop folders marked for sharing that hold them go.
// Any thread.
void shared(const QStringList& paths);
// Removes the drop folders a run that ended without its quit steps left in the temporary
// folder, once they are a day old (the app may run again beside a folder it still uses).
void tidyLeftFolders(const QDateTime& now);

// What one received file becomes: an item, or why none came of it (a link, a folder, a pipe,
// nothing at all, an empty picture). A picture above `maximumImageBytes` stays a file item.
// Any thread.
struct Reading {
    std::optional<KavoDockItem> item;
    FileKit::ReadStatus refusal = FileKit::ReadStatus::missing;
};
Reading readFile(const QString& path, qint64 maximumImageBytes);
std::optional<KavoDockItem> read(const QString& path, qint64 maximumImageBytes);

// The regular files a source left in `folder`, by name: a source may save under the name it
// chooses rather than the one asked for. Any thread.
QStringList receivedFiles(const QString& folder);

// The reader handed each received file on the drop's queue: it reads the file there and gives
// its item to `deliver` on the main thread, one item per call, unless `context` is gone. It
// answers whether an item came of the file (nothing does of a file that failed to arrive).
using Deliver = std::function<void(const QList<KavoDockItem>&)>;
using Reader = std::function<bool(const QString& path, bool failed)>;
Reader promiseReader(QObject* context, Deliver deliver, qint64 maximumImageBytes);

// The most files one drop takes from a source that saved under names of its own rather than
// the one it was asked for; what it saved past them is removed unread.
inline constexpr int maximumReceivedFiles = 20;

// What a promise brought into its drop folder: the file asked for when it is there, else the
// first `maximumReceivedFiles` entries by name.
struct ReceivedItems {
    QList<KavoDockItem> items;
    // Why the first entry taken came to nothing, when one did.
    std::optional<FileKit::ReadStatus> refusal;
    // Entries the source saved that were not taken (past the bound, or beside the file asked
    // for), removed unread.
    int left = 0;
};

// Reads what the source saved into `folder` (asked to save it as `named`) on a queue of this
// drop's own, and calls `done` once on the main thread with all of it, unless `context` is gone.
// Everything in the folder that no item refers to is removed, and the folder with it when no
// file item is left in it.
void readReceived(const QString& folder, const QString& named, qint64 maximumImageBytes,
                  QObject* context, std::function<void(const ReceivedItems&)> done);

} // namespace KavoDockPromises
