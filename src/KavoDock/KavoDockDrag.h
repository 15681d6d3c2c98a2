#pragma once

#include "AppSupport/Installed.h"
#include "KavoDock/DraggableTile.h"
#include "KavoDock/FloatingDockState.h"
#include "KavoDockKit/KavoDockItem.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QUuid>
#include <QWidget>

#include <functional>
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

namespace Platform {
class PasteboardBoard;
}

// The pasteboard a click on a tile and a card's Copy write to: the general one by default; the
// self-check installs a `FixedKavoDockBoard` so that it never touches the user's clipboard. Main
// thread only.
class KavoDockBoard : public Installed<KavoDockBoard> {
public:
    virtual ~KavoDockBoard() = default;
    virtual Platform::PasteboardBoard& board();
};

// Always the one board it was made with, which outlives it.
class FixedKavoDockBoard final : public KavoDockBoard {
public:
    explicit FixedKavoDockBoard(Platform::PasteboardBoard& board) : board_(board) {}
    Platform::PasteboardBoard& board() override { return board_; }

private:
    Platform::PasteboardBoard& board_;
};

// Where the dock's copies go and what its tiles put on a pasteboard.
namespace KavoDockPasteboard {
// The installed board.
Platform::PasteboardBoard& board();
// A file as its URL, an image as its cached file's URL, a text as a string; none otherwise.
std::optional<DockPasteboardWriter> writer(const KavoDockItem& item);
// One drag's or copy's content of several writers: every URL, the texts on their own lines.
QMimeData* mimeData(const QList<DockPasteboardWriter>& writers);
// Clears the current pasteboard and puts one writer on it.
void copy(const DockPasteboardWriter& writer);
} // namespace KavoDockPasteboard

// What a drop becomes: files by reference, images as their bytes (decoded to PNG when they come
// in another format, kept as a file in the drag cache above 50 MB), text as text; nothing when
// nothing readable came (then `unreadable`, when given, tells whether the drag offered text or
// a picture that never came).
namespace KavoDockDrops {
QList<KavoDockItem> items(const QMimeData& data, bool* unreadable = nullptr);
} // namespace KavoDockDrops
