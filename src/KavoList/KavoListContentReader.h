#pragma once

// Reads what the New Item editor is given: the GIF link in pasted content, and the download of
// that GIF. The download goes through `Platform::http()`: it keeps nothing (no cookies, no
// cache, no credentials), follows at most five redirects and never from https to http, stops
// as soon as the body passes 52,428,800 bytes, declared or received, and answers only real GIF
// bytes. Main thread.

#include "ClipboardHistoryKit/ClipValues.h"
#include "Platform/Pasteboard.h"

#include <QByteArray>
#include <QObject>
#include <QUrl>

#include <functional>
#include <optional>

namespace KavoListContentReader {
inline constexpr qint64 gifByteLimit = 52'428'800;
inline constexpr int maximumRedirects = 5;
inline constexpr int transferTimeoutMilliseconds = 30'000;

// What a paste or drop holds that can be read now: GIF data, the one picture file dropped (a
// regular file of at most the GIF limit, taken byte for byte), else the clipboard's own reading
// unless the content only links to a GIF (then none: the link is downloaded). Two or more
// files, or a file that is no picture, give none.
std::optional<ClipPayload> immediate(const Platform::PasteboardBoard& pasteboard);
std::optional<QUrl> gifLink(const Platform::PasteboardBoard& pasteboard);
// A paste never holds a promised file: only another program's drag does (`receivePromise`).
inline bool hasImagePromise(const Platform::PasteboardBoard&)
{
    return false;
}
// Asks the source of the drag being dropped to save the file it promises into a new folder
// "KavoListDrop-<UUID>" of the temporary folder, before the drop is answered; then reads it off
// the main thread and calls `done` there with the picture or GIF it holds (a regular file of
// at most the limit whose bytes are a picture), none otherwise, unless `context` is gone. The
// folder goes once the file was read.
void receivePromise(QObject* context, std::function<void(std::optional<ClipPayload>)> done);
// Downloads the GIF and calls `done` on the main thread with its bytes, empty when there is no
// GIF to take (a GIF is never empty); nothing is called once `context` is gone.
void fetchGIF(const QUrl& url, QObject* context, std::function<void(const QByteArray&)> done,
              int timeoutMilliseconds = transferTimeoutMilliseconds);
} // namespace KavoListContentReader
