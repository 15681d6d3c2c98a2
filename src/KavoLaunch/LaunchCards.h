#pragma once

// What the launcher's cards and strips share: their sizes and test prefix, how a file card
// opens, the files a drop carries, the closing after use, and the strip of file cards the
// folder and recents galleries show.

#include "Files/FileCard.h"
#include "Files/FileEntry.h"

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

class FloatingCarousel;
class FloatingCollectionLayout;
class FloatingLaunchState;
class QMimeData;
class QWidget;

namespace LaunchCards {
inline constexpr QSize appCardSize{128, 150};
inline constexpr QSize fileCardSize{172, 198};
// Every test identifier of the launcher begins with it.
inline const QString testPrefix = QStringLiteral("launch");

// Opens a launcher file card: a folder is browsed inside the launcher, a file goes to the
// program mimeapps.list names for its type (started without a shell), else to the desktop's
// default opener. When that program's command line refuses the file (it would become shell
// code, or the program), nothing else is tried: the user hears and reads why. A favourite from
// another device that is a program (a desktop entry or an executable) is only shown in the file
// manager.
void open(FloatingLaunchState& state, const FileEntry& entry, bool byKind, bool fromPeer);

// The local files a drop carries, in its order.
QStringList droppedPaths(const QMimeData* data);

// Closes the launcher after an app card launched, when close-after-use is on for it.
void closeAfterUse();

// The strip of file cards of the folder and recents galleries. It reads `entries` (the
// gallery's own list) whenever it builds or updates a card, so the list must outlive the strip.
FloatingCarousel* fileStrip(const QList<FileEntry>& entries, bool horizontal, const QVariant& token,
                            FileCard::OpenHandler onOpen, std::optional<QString> dateLabel,
                            FloatingCollectionLayout* layout, QWidget* parent);
// Points a strip made by `fileStrip` at the gallery's new list and scroll position.
void showAgain(QWidget* strip, const QList<FileEntry>& entries, const QVariant& token);
} // namespace LaunchCards
