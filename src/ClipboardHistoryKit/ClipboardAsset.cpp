#include "ClipboardHistoryKit/ClipboardAsset.h"

#include "ClipboardHistoryKit/ClipValues.h"

#include <QCryptographicHash>

namespace ClipboardRichKinds {

QString rawValue(ClipboardRichKind kind)
{
    switch (kind) {
    case ClipboardRichKind::image:
        return QStringLiteral("image");
    case ClipboardRichKind::gif:
        return QStringLiteral("gif");
    case ClipboardRichKind::richText:
        return QStringLiteral("richText");
    }
    return {};
}

std::optional<ClipboardRichKind> fromRawValue(const QString& raw)
{
    for (auto kind : allCases) {
        if (rawValue(kind) == raw)
            return kind;
    }
    return std::nullopt;
}

QString fileExtension(ClipboardRichKind kind)
{
    switch (kind) {
    case ClipboardRichKind::image:
        return QStringLiteral("png");
    case ClipboardRichKind::gif:
        return QStringLiteral("gif");
    case ClipboardRichKind::richText:
        return QStringLiteral("rtf");
    }
    return {};
}

} // namespace ClipboardRichKinds

namespace ClipboardAsset {

QString name(const QByteArray& bytes, const QString& fileExtension)
{
    const QByteArray digest = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
    return QString::fromLatin1(digest) + u'.' + fileExtension;
}

QString name(const QByteArray& bytes, ClipboardRichKind kind)
{
    switch (kind) {
    case ClipboardRichKind::image:
        return name(bytes, imageExtension(bytes));
    case ClipboardRichKind::gif:
        return name(bytes, QStringLiteral("gif"));
    case ClipboardRichKind::richText:
        return name(bytes, RichTextFormats::fileExtension(RichTextFormats::detect(bytes)));
    }
    return {};
}

QString imageExtension(const QByteArray& bytes)
{
    const QByteArray head = bytes.left(12);
    if (head.startsWith("\x89PNG"))
        return QStringLiteral("png");
    if (head.startsWith("\xFF\xD8\xFF"))
        return QStringLiteral("jpg");
    if (head.startsWith(QByteArray("II*\0", 4)) || head.startsWith(QByteArray("MM\0*", 4)))
        return QStringLiteral("tiff");
    if (head.size() >= 12) {
        const QByteArray brand = head.mid(4, 8);
        const bool ascii =
            std::all_of(brand.begin(), brand.end(), [](char c) { return (c & 0x80) == 0; });
        if (ascii && (brand.startsWith("ftyphei") || brand.startsWith("ftypmif")))
            return QStringLiteral("heic");
    }
    if (isGIF(bytes))
        return QStringLiteral("gif");
    return QStringLiteral("img");
}

bool isGIF(const QByteArray& bytes)
{
    return bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a");
}

} // namespace ClipboardAsset
