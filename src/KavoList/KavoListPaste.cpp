#include "KavoList/KavoListPaste.h"

#include "Clipboard/ClipboardMonitor.h"

std::optional<KavoListPaste::Writer> KavoListPaste::writer(const TextReplacement& item)
{
    if (item.kind == ReplacementKind::image) {
        if (!item.imageData)
            return std::nullopt;
        const QByteArray bytes = *item.imageData;
        const QString type = item.imageType.value_or(ClipboardMonitor::imageType(bytes));
        return Writer(
            [bytes, type](Platform::PasteboardBoard& board) { board.setData(bytes, type); });
    }
    const QString plain = item.phrase;
    if (!item.richTextData)
        return Writer([plain](Platform::PasteboardBoard& board) { board.setString(plain); });
    const QByteArray rich = *item.richTextData;
    return Writer([rich, plain](Platform::PasteboardBoard& board) {
        ClipboardMonitor::writeRichText(rich, plain, board);
    });
}
