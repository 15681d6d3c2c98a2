#include "Platform/Pasteboard.h"

#include "Platform/Platform.h"

#include <array>

namespace Platform {

namespace PasteboardTypes {

namespace {

struct MimeEntry {
    const QString& type;
    QString mime;
    // Further MIME types read as the same type (other apps' spellings).
    QStringList aliases;
};

const std::array<MimeEntry, 11>& mimeTable()
{
    static const std::array<MimeEntry, 11> table{{
        {plainText,
         QStringLiteral("text/plain;charset=utf-8"),
         {QStringLiteral("text/plain"), QStringLiteral("text/plain;charset=UTF-8")}},
        {png, QStringLiteral("image/png"), {}},
        {tiff, QStringLiteral("image/tiff"), {}},
        {jpeg, QStringLiteral("image/jpeg"), {QStringLiteral("image/jpg")}},
        {heic, QStringLiteral("image/heic"), {QStringLiteral("image/heif")}},
        {gif, QStringLiteral("image/gif"), {}},
        {rtf,
         QStringLiteral("text/rtf"),
         {QStringLiteral("application/rtf"), QStringLiteral("text/richtext")}},
        {flatRtfd, QStringLiteral("application/x-tolvane-flat-rtfd"), {}},
        {html, QStringLiteral("text/html"), {}},
        {fileUrl, QStringLiteral("text/uri-list"), {}},
        {remoteClipboard, QStringLiteral("application/x-tolvane-remote-clipboard"), {}},
    }};
    return table;
}

} // namespace

QString mimeType(const QString& type)
{
    for (const auto& entry : mimeTable()) {
        if (entry.type == type)
            return entry.mime;
    }
    return type;
}

QString typeIdentifier(const QString& mime)
{
    for (const auto& entry : mimeTable()) {
        if (entry.mime == mime || entry.aliases.contains(mime))
            return entry.type;
    }
    return mime;
}

} // namespace PasteboardTypes

void PasteboardItem::setData(const QByteArray& data, const QString& type)
{
    for (auto& entry : entries_) {
        if (entry.first == type) {
            entry.second = data;
            return;
        }
    }
    entries_.append({type, data});
}

std::optional<QByteArray> PasteboardItem::data(const QString& type) const
{
    for (const auto& entry : entries_) {
        if (entry.first == type)
            return entry.second;
    }
    return std::nullopt;
}

QStringList PasteboardItem::types() const
{
    QStringList result;
    for (const auto& entry : entries_)
        result << entry.first;
    return result;
}

std::optional<QString> PasteboardBoard::string() const
{
    const auto bytes = data(PasteboardTypes::plainText);
    if (!bytes)
        return std::nullopt;
    return QString::fromUtf8(*bytes);
}

QList<QUrl> PasteboardBoard::fileUrls() const
{
    QList<QUrl> result;
    for (const auto& item : items()) {
        const auto list = item.data(PasteboardTypes::fileUrl);
        if (!list)
            continue;
        // A URI list: one URL per line, "#" lines are comments.
        for (const QByteArray& raw : list->split('\n')) {
            const QByteArray line = raw.trimmed();
            if (line.isEmpty() || line.startsWith('#'))
                continue;
            const QUrl url = QUrl::fromEncoded(line, QUrl::StrictMode);
            if (url.isValid() && url.isLocalFile())
                result << url;
        }
    }
    return result;
}

namespace PlainPasteboard {

void copy(const QString& text)
{
    auto& board = pasteboard().general();
    board.clearContents();
    board.setString(text);
}

std::optional<QString> read()
{
    return pasteboard().general().string();
}

} // namespace PlainPasteboard

} // namespace Platform
