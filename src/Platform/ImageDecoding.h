// Image decoding for previews of stored content. Images come from the clipboard history,
// snippets and other machines, so every entry point caps the input before the reader sees it and
// decodes under Qt's allocation limit; a failure is an empty result, never an exception.
// Used by the preview caches and the image views of the floating panels; main thread or any
// single thread (nothing here is shared but the process-wide allocation limit).
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <optional>

namespace Platform::ImageDecoding {

// Encoded images above this size are refused unread.
inline constexpr qsizetype maxInputBytes = 64 * 1024 * 1024;
// The most memory, in MiB, one decoded image may take (QImageReader's allocation limit).
inline constexpr int allocationLimitMiB = 256;

// Decoders other than JPEG's build the image at its full size before it is scaled down, so a
// header stating more pixels than this is refused unread: a few bytes could claim gigabytes.
inline constexpr qint64 maxFullDecodePixels = 16 * 1024 * 1024;
// JPEG decodes straight to a fraction of its size, but its time still grows with the size the
// header states; beyond this no photo is real.
inline constexpr qint64 maxScaledDecodePixels = 128 * 1024 * 1024;

// The pixel size the image's header states for its first image, without decoding pixels and
// before any orientation; nullopt for unreadable bytes or a missing size.
std::optional<QSize> pixelSize(const QByteArray& data);

// The first image, oriented as its metadata says, decoded at a size whose longer side is at most
// `maxPixels` (never enlarged). A null image when the bytes are not a readable image.
QImage thumbnail(const QByteArray& data, int maxPixels);

// Whether the size the header states (if it states one) stays within the limits above for a
// decode at the size shown; false for a header claiming more.
bool withinDecodeLimits(const QByteArray& data);

// Whether the bytes are an image the reader knows (header only).
bool canRead(const QByteArray& data);

} // namespace Platform::ImageDecoding
