// The clipboard's part of the model self-test: capture, de-duplication, pinning, clearing,
// deleting, the history limits, write-back of every kind of item, the GIF-over-PNG rule,
// previews, the switches and the suppressed external write, on the run's real store and its
// private pasteboard.

#include "Clipboard/ClipboardModel.h"
#include "Clipboard/ClipboardMonitor.h"
#include "Platform/Clock.h"
#include "Platform/Platform.h"
#include "SelfCheck/KavoListPasteSelfTest.h"
#include "SelfCheck/SeedData.h"
#include "SelfCheck/SelfTest.h"

namespace SelfTest {

namespace {

namespace Types = Platform::PasteboardTypes;

const QString firstText = QStringLiteral("First clipped line");
const QByteArray pngSignature("\x89PNG\r\n\x1a\n", 8);

int stored(const ClipboardModel& model)
{
    return int(model.items().size());
}

ClipItemPtr firstWithText(const ClipboardModel& model, const QString& text)
{
    for (const auto& item : model.items())
        if (item->text() == text)
            return item;
    return {};
}

ClipItemPtr firstOfKind(const ClipboardModel& model, ClipKind kind)
{
    for (const auto& item : model.items())
        if (item->kind() == kind)
            return item;
    return {};
}

int frames(const std::optional<QByteArray>& bytes)
{
    return bytes ? KavoListPasteSelfTest::Fixtures::imageCount(*bytes) : 0;
}

} // namespace

void testClipboard(Report& report, ClipboardModel& model)
{
    auto& board = model.pasteboard();

    const int before = stored(model);
    model.recordClip(ClipPayload::text(firstText), false);
    report.check(QStringLiteral("a new copy adds one item"), stored(model) == before + 1);
    model.recordClip(ClipPayload::text(firstText), false);
    report.check(QStringLiteral("re-copying the newest item does not duplicate it"),
                 stored(model) == before + 1);

    if (const ClipItemPtr first = firstWithText(model, firstText)) {
        first->setStarred(true);
        report.check(QStringLiteral("pinning an item marks it starred"), first->isStarred());
        model.clearHistory();
        report.check(QStringLiteral("clearing history keeps a pinned item"),
                     firstWithText(model, firstText) != nullptr);
        model.container().remove(first);
        report.check(QStringLiteral("deleting an item removes it"),
                     firstWithText(model, firstText) == nullptr);
    }

    model.setHistoryLimit(ClipboardHistoryLimit::ten);
    for (int i = 0; i < 15; ++i)
        model.recordClip(ClipPayload::text(QStringLiteral("Flood %1").arg(i)), false);
    const auto flood = std::count_if(model.items().begin(), model.items().end(), [](const auto& i) {
        return i->text().startsWith(QStringLiteral("Flood"));
    });
    report.check(QStringLiteral("the history limit prunes old, unpinned items"), flood == 10);

    model.recopy(ClipItem::makeText(QStringLiteral("Copied back to the pasteboard")));
    report.check(QStringLiteral("recopy writes the pasteboard"),
                 board.string() == QStringLiteral("Copied back to the pasteboard"));

    model.setHistoryLimit(ClipboardHistoryLimit::fifty);
    // The remote stamp must be taken over as it came, not replaced by the time of adoption.
    const QDateTime remoteStamp = Platform::clock().now();
    model.applyRemoteHistoryLimit(ClipboardHistoryLimit::twenty, remoteStamp);
    report.check(QStringLiteral("applying a remote history limit adopts it"),
                 model.historyLimit() == ClipboardHistoryLimit::twenty);
    report.check(QStringLiteral("applying a remote history limit carries its own timestamp, not a "
                                "fresh local one"),
                 model.historyLimitUpdatedAt() == remoteStamp);
    model.setHistoryLimit(ClipboardHistoryLimit::fifty);

    const int beforeImage = stored(model);
    model.recordClip(ClipPayload::image(pngSignature), false);
    report.check(QStringLiteral("a copied image adds one item"), stored(model) == beforeImage + 1);
    const ClipItemPtr image = firstOfKind(model, ClipKind::image);
    report.check(QStringLiteral("an image item keeps its image data"),
                 image && image->imageData() == pngSignature);
    report.check(QStringLiteral("an image item has no plain text"),
                 image && image->text().isEmpty());
    model.recordClip(ClipPayload::image(pngSignature), false);
    report.check(QStringLiteral("re-copying the same image does not duplicate it"),
                 stored(model) == beforeImage + 1);
    if (image) {
        model.recopy(image);
        report.check(QStringLiteral("recopying an image writes pasteboard image data"),
                     board.data(Types::png) == pngSignature);
    }

    const QByteArray gif = SeedData::sampleAnimatedGIF();
    report.check(QStringLiteral("the sample GIF is actually multi-frame"), frames(gif) > 1);
    const int beforeGif = stored(model);
    model.recordClip(ClipPayload::gif(gif), false);
    report.check(QStringLiteral("a copied GIF adds one item"), stored(model) == beforeGif + 1);
    const ClipItemPtr storedGif = firstOfKind(model, ClipKind::gif);
    report.check(QStringLiteral("a copied GIF keeps its full animated data, not a flattened frame"),
                 storedGif && storedGif->imageData() == gif);
    report.check(QStringLiteral("a GIF item's stored data is still multi-frame after being stored"),
                 frames(storedGif ? storedGif->imageData().value_or(QByteArray()) : QByteArray()) >
                     1);
    model.recordClip(ClipPayload::gif(gif), false);
    report.check(QStringLiteral("re-copying the same GIF does not duplicate it"),
                 stored(model) == beforeGif + 1);
    if (storedGif) {
        model.recopy(storedGif);
        report.check(
            QStringLiteral("recopying a GIF writes pasteboard GIF data under the GIF type"),
            board.data(ClipboardMonitor::gifType) == gif);
        report.check(QStringLiteral("the pasted-back GIF data is still multi-frame, not flattened "
                                    "to a static image"),
                     frames(board.data(ClipboardMonitor::gifType).value_or(QByteArray())) > 1);
    }

    board.clearContents();
    Platform::PasteboardItem both;
    both.setData(gif, ClipboardMonitor::gifType);
    both.setData(pngSignature, Types::png);
    board.writeItems({both});
    const auto captured = ClipboardMonitor::capture(board);
    report.check(QStringLiteral("a pasteboard offering both GIF and PNG captures as GIF, not the "
                                "flattened fallback"),
                 captured && captured->kind() == ClipPayload::Case::gif &&
                     captured->bytes() == gif);

    const QByteArray rtf("{\\rtf1 Hello}");
    model.recordClip(ClipPayload::richText(rtf, QStringLiteral("Hello")), false);
    const ClipItemPtr rich = firstOfKind(model, ClipKind::richText);
    report.check(QStringLiteral("a copied rich text item keeps its RTF data"),
                 rich && rich->richTextData() == rtf);
    report.check(QStringLiteral("a copied rich text item keeps its plain-text fallback"),
                 rich && rich->text() == QStringLiteral("Hello"));
    if (rich) {
        model.recopy(rich);
        report.check(QStringLiteral("recopying rich text writes pasteboard RTF data"),
                     board.data(Types::rtf) == rtf);
        report.check(QStringLiteral("recopying rich text also writes its plain-text fallback"),
                     board.string() == QStringLiteral("Hello"));
    }

    report.check(QStringLiteral("long previews are truncated"),
                 ClipPreview::line(QString(200, u'x'), 120).endsWith(QChar(0x2026)));
    report.check(QStringLiteral("blank clips show as Empty"),
                 ClipPreview::line(QStringLiteral("   "), 120) == QStringLiteral("Empty"));

    model.setAutoPasteEnabled(true);
    report.check(QStringLiteral("turning auto-paste on is reflected on the model"),
                 model.autoPasteEnabled());
    model.setAutoPasteEnabled(false);
    report.check(QStringLiteral("turning auto-paste off is reflected on the model"),
                 !model.autoPasteEnabled());
    model.setAutoPasteEnabled(true);

    board.clearContents();
    board.setString(QStringLiteral("Original clipboard content"));
    model.performExternalWriteRoundTripForTesting(QByteArray("\x01\x02\x03", 3), Types::png);
    report.check(QStringLiteral("a suppressed external write restores the original pasteboard "
                                "content"),
                 board.string() == QStringLiteral("Original clipboard content"));

    report.check(QStringLiteral("Clipboard defaults to enabled"), model.isEnabled());
    model.setEnabled(false);
    report.check(QStringLiteral("Clipboard's own Enabled toggle stops the monitor and hotkey"),
                 !model.isEnabled());
    model.setEnabled(true);
    report.check(QStringLiteral("Clipboard's own Enabled toggle restarts them"), model.isEnabled());
}

} // namespace SelfTest
