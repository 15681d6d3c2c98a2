#pragma once

#include "Files/FileEntry.h"

#include <QImage>
#include <QObject>
#include <QSizeF>
#include <QString>

#include <functional>
#include <optional>

// Preview pictures of files for the file cards, kept in memory by a key of the file's path,
// its modification date and the size shown, so that one picture serves a card at any display
// scale and a changed file or another card size asks afresh. Pictures come from
// `Platform::Thumbnails`; only views that are shown ask, so a folder of thousands of files
// costs the requests of the cards on screen. One request runs per key at a time: a second
// card asking while it runs waits for the same answer, and a request whose cards are all gone
// before the platform came to it is dropped. A file without a picture is not remembered, so a
// later card asks again. Main thread only.
class FileThumbnails final {
public:
    static constexpr int cacheLimit = 400;

    // "<path>|<modified as seconds since 1 January 2001, shortest round-trip decimal, 0.0 when
    // none>|<width>x<height>", the size truncated to whole points.
    static QString key(const FileEntry& entry, const QSizeF& size);
    // The seconds part of the key.
    static QString secondsText(const std::optional<QDateTime>& modified);

    // The picture cached under the key, none when there is none.
    static std::optional<QImage> cached(const QString& key);
    // The picture of `entry` at `size` points and `scale` device pixels per point: `done` is
    // called once on the main thread with it (null for none), unless `context` is gone by then.
    // A cached picture is handed to `done` before this returns.
    static void thumbnail(const FileEntry& entry, const QSizeF& size, qreal scale, QObject* context,
                          std::function<void(const QImage&)> done);
    // How many requests reached the platform since launch.
    static int requests();

    static void resetForTesting();
};
