// The title of a rich-text row in the clipboard list: the copied RTF, flat RTFD or HTML turned
// into a short attributed text in the panel's own typography. Every size becomes a share of the
// body size, bold, italic, underline and strike-through stay, colours stay unless they are a
// near-black or near-white grey (those follow the light or dark appearance), and everything else
// (backgrounds, links, pictures, paragraph styles) goes. Trailing white space is trimmed.
//
// Only the start of a copy is read and kept: a row shows four lines at most, and a history of
// thousands of rich items must neither read megabytes per row nor keep every preview alive, so
// results live in a cache bounded by their size (the least recently used go first). Readings
// that fail are never cached. A large copy is read on a worker (`attributedLater`). Main
// thread only.
#pragma once

#include "Platform/RichText.h"

#include <QByteArray>
#include <QColor>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace RichClipPreview {

// A preview keeps at most this many characters of the copy, far more than four lines show.
inline constexpr qsizetype maxCharacters = 2000;
// The most the cached previews may take together, in bytes (text and runs).
inline constexpr qsizetype cacheCostLimit = 4 * 1024 * 1024;
// Sizes of the copy relative to its most used size are kept within these bounds.
inline constexpr double smallestRatio = 0.8;
inline constexpr double largestRatio = 1.4;

// The preview of `data` at `bodySize` points, cached under `cacheKey` and the body size as a
// whole number; null when the bytes cannot be read or read as no text at all. A copy of only
// white space gives an empty text (not null).
std::shared_ptr<const Platform::AttributedText>
attributed(const QByteArray& data, const QString& cacheKey, double bodySize);

// The preview as already read under `cacheKey` at `bodySize`, without reading; null while it
// is not.
std::shared_ptr<const Platform::AttributedText> cached(const QString& cacheKey, double bodySize);

// The preview read off the main thread and cached, handed to `done` on the main thread while
// `context` lives: null when the bytes do not read or read as no text. At once when cached.
// The reading is the card's own (ContentPreviewCache, the same key and length), so a copy
// shown by both is read once.
using Done = std::function<void(std::shared_ptr<const Platform::AttributedText>)>;
void attributedLater(const QByteArray& data, const QString& cacheKey, double bodySize,
                     QObject* context, Done done);

// Whether a text colour is a grey close enough to black or white that the preview drops it.
// A colour without an RGB form is dropped as well.
bool isBlackOrWhite(const QColor& color);

// Readings since launch (one per cache miss), for the checks that rows read nothing twice.
qint64 reads();

} // namespace RichClipPreview
