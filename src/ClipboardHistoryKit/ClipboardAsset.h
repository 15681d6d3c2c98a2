#pragma once

// Names of the content-addressed assets of clipboard sync (the SHA-256 of the bytes and an
// extension detected from them) and the kinds of rich items. Pure; any thread.

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

enum class ClipboardRichKind { image, gif, richText };
namespace ClipboardRichKinds {
inline const QList<ClipboardRichKind> allCases{ClipboardRichKind::image, ClipboardRichKind::gif,
                                               ClipboardRichKind::richText};
QString rawValue(ClipboardRichKind kind);
std::optional<ClipboardRichKind> fromRawValue(const QString& raw);
QString fileExtension(ClipboardRichKind kind);
} // namespace ClipboardRichKinds

namespace ClipboardAsset {
// 64 lower-case hexadecimal digits of the SHA-256, ".", the extension unchanged.
QString name(const QByteArray& bytes, const QString& fileExtension);
QString name(const QByteArray& bytes, ClipboardRichKind kind);
// "png", "jpg", "tiff", "heic", "gif" or "img", from the first bytes.
QString imageExtension(const QByteArray& bytes);
bool isGIF(const QByteArray& bytes);
} // namespace ClipboardAsset
