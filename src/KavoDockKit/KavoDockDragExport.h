#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QUuid>

// How a dock item leaves the dock: the names of the image files a drag writes into the drag
// cache, how long those files live, and whether a finished drag takes the item off the dock.
namespace KavoDockDragExport {

// Seconds after which a file in the drag cache is tidied away.
inline constexpr qint64 cacheLifetime = 86400;

// "Kavo Dock Image 2025-01-31 at 14.05.09 1A2B.png": the stamp of `addedAt` in local time,
// the first four characters of the id and the extension the bytes call for. The same inputs
// always give the same name, so dragging an item again reuses its file.
QString imageFileName(const QUuid& itemID, const QByteArray& data, const QDateTime& addedAt);

// "png", "jpg", "gif", "tiff", "bmp", "webp", "heic" or "avif", from at most the first 12
// bytes; "png" for anything else.
QString imageFileExtension(const QByteArray& data);

// A drag may move only inside the app; other programs are offered a copy.
constexpr bool allowsMove(bool outsideApplication)
{
    return !outsideApplication;
}

// An item leaves the dock only after a drop somebody took, without Alt held, not on the dock.
constexpr bool removesItemAfterDrag(bool accepted, bool optionHeld, bool droppedOnKavoDock)
{
    return accepted && !optionHeld && !droppedOnKavoDock;
}

} // namespace KavoDockDragExport
