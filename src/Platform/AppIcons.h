#pragma once

#include <QHash>
#include <QImage>
#include <QString>
#include <QStringList>

#include <memory>

namespace Platform::AppIcons {

// Where application icons are looked for: the icon theme folders and the themes in the order
// they are asked (the desktop's theme, the themes it inherits, "hicolor"), then the pixmaps
// folders. Taken on the main thread, where the toolkit keeps its theme settings, and handed to
// a worker.
struct Lookup {
    QStringList themeFolders; // the roots that hold one folder per theme
    QStringList themes;
    QStringList pixmapFolders;
    // Whether the folders of single-colour symbol icons are indexed too ("symbolic/actions",
    // "16x16/symbolic"): the app's own symbols want them, an application's icon never.
    bool symbolicFolders = false;
};
// Taken afresh at each call; its walk of the inherited themes reads at most
// `maximumWalkBytes` of their index.theme files, skips one over `maximumIndexBytes` (no theme's
// index is that large) and stops at `maximumThemes`, each cut said once in the log.
Lookup currentLookup();
inline constexpr qint64 maximumIndexBytes = 1024 * 1024;
inline constexpr qint64 maximumWalkBytes = 2 * 1024 * 1024;
inline constexpr int maximumThemes = 16;

// The files of one lookup by icon name, the best of each name first (the earliest theme, a
// scalable file, else the largest). Built once by `index` and then only read: any thread may
// share it. A theme holds thousands of names: a file is kept as its folder's place in
// `folders` times four plus its extension's in ".png", ".svg", ".xpm", not as its path.
struct Index {
    QStringList folders;
    QHash<QString, QList<quint32>> files;
};
std::shared_ptr<const Index> index(const Lookup& lookup);

// The outcome of one icon: the picture, or the reason none was read.
struct Loaded {
    QImage image;    // null when nothing could be read
    QString refusal; // why a file that stands there was not read ("it is a FIFO"); else empty
};

// Reads and decodes the icon a desktop entry names (`icon`: an absolute path or a theme name)
// at `pixels` square. Every file goes through FileKit: regular files only, never blocking,
// capped, so a named pipe or a device planted as an icon is refused. Slow on a cold disk:
// call it off the main thread. Thread-safe.
Loaded load(const Index& index, const QString& icon, int pixels);

// The bytes of the best file of `icon` that holds a picture, read under the same rules, for a
// caller that decodes it at several sizes (`decode`); empty bytes with the refusal, if any, when
// none could be read. Thread-safe.
struct File {
    QByteArray bytes;
    QString refusal;
};
File read(const Index& index, const QString& icon);

// The picture in `bytes` (an icon file's) at `pixels` square at most, or null.
QImage decode(const QByteArray& bytes, int pixels);

} // namespace Platform::AppIcons
