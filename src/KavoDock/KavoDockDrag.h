#pragma once

#include "KavoDock/FloatingDockState.h"
#include "KavoDockKit/KavoDockItem.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QUuid>
#include <QWidget>

#include <optional>

class QMimeData;

// What dock tiles put on a pasteboard and where dragged images go: the drag-out cache
// ($XDG_CACHE_HOME/<bundle id>/KavoDockDrag, private to the user), tidied of files older than a
// day. Main thread only.
namespace KavoDockDragFiles {
// Reading it creates nothing.
QString directory();
// Creates the folder (mode 0700); false when it cannot be made.
bool ensureDirectory();
void tidy(const QDateTime& now);
// The item's image written once into the cache (an existing file is reused); none without
// bytes or when the write fails.
std::optional<QString> imageFile(const KavoDockItem& item);
// Bytes too large to hold in memory, written into the cache as their own file.
std::optional<QString> storeLargeImage(const QByteArray& bytes, const QDateTime& now);
} // namespace KavoDockDragFiles

namespace KavoDockPasteboards {
// A file as its URL, an image as its cached file's URL, a text as a string; none otherwise.
std::optional<DockPasteboardWriter> writer(const KavoDockItem& item);
// One drag's or copy's content of several writers: every URL, the texts on their own lines.
QMimeData* mimeData(const QList<DockPasteboardWriter>& writers);
// Puts one writer on the general pasteboard (a copy from a card).
void copy(const DockPasteboardWriter& writer);
} // namespace KavoDockPasteboards

// What a drop becomes: files by reference, images as their bytes (decoded to PNG when they come
// in another format, kept as a file in the drag cache above 50 MB), text as text; nothing when
// nothing readable came.
namespace KavoDockDrops {
QList<KavoDockItem> items(const QMimeData& data);
} // namespace KavoDockDrops

// The tiles on screen by item id, and whether one of them is being dragged and from which zone
// (the drop targets refuse a tile over its own zone; the dock does not pop up for a tile of the
// menu-bar panel).
namespace DragTileRegistry {
inline bool dragInProgress = false;
inline std::optional<DropZone> dragSourceZone;
void remember(const QUuid& id, QWidget* tile);
void forget(const QUuid& id, QWidget* tile);
// The tile when it still exists and is shown in a window.
QWidget* view(const QUuid& id);
} // namespace DragTileRegistry
