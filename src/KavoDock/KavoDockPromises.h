#pragma once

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
// empty when it could not be made.
QString makeFolder(const QString& prefix = QStringLiteral("KavoDockPromises-"));

// What one received file becomes: none when it cannot be read as a regular file (a link, a
// folder, a pipe, nothing at all). A picture above `maximumImageBytes` stays a file item. Any
// thread.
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

// Reads every file received into `folder` on a queue of this drop's own, through
// `promiseReader`, then calls `done` on the main thread with how many items came.
void readReceived(const QString& folder, qint64 maximumImageBytes, QObject* context,
                  Deliver deliver, std::function<void(int delivered)> done);

} // namespace KavoDockPromises
