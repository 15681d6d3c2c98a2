#include "ClipboardFixture.h"

#include "Platform/RichText.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>

#include <gtest/gtest.h>

namespace Types = Platform::PasteboardTypes;

namespace {

QByteArray imageBytes(const char* format)
{
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

} // namespace

TEST_F(ClipboardTest, CaptureTakesTheBestPayloadInOrder)
{
    const QByteArray png = imageBytes("PNG");
    const QByteArray tiff = imageBytes("TIFF");
    ASSERT_FALSE(tiff.isEmpty());
    struct Case {
        const char* name;
        std::initializer_list<std::pair<QString, QByteArray>> entries;
        std::optional<ClipPayload::Case> kind;
        QString text;
    };
    const Case cases[] = {
        {"gif over png", {{Types::png, png}, {Types::gif, "GIF89a.."}}, ClipPayload::Case::gif, ""},
        {"rtf text from the rtf",
         {{Types::plainText, "plain"}, {Types::rtf, "{\\rtf1 From RTF}"}},
         ClipPayload::Case::richText,
         "From RTF"},
        {"unreadable rtf", {{Types::rtf, "not rtf at all"}}, ClipPayload::Case::richText, ""},
        {"empty html", {{Types::html, "<p></p>"}}, std::nullopt, ""},
        {"html with plain",
         {{Types::html, "<b>x</b>"}, {Types::plainText, "x plain"}},
         ClipPayload::Case::richText,
         "x plain"},
        {"html loads nothing",
         {{Types::html, "<img src=\"file:///etc/hostname\">word"}},
         ClipPayload::Case::richText,
         "word"},
        {"empty text", {{Types::plainText, ""}}, std::nullopt, ""},
        {"text", {{Types::plainText, "hello"}}, ClipPayload::Case::text, "hello"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        copy(c.entries);
        const auto payload = ClipboardMonitor::capture(board());
        ASSERT_EQ(payload.has_value(), c.kind.has_value());
        if (payload) {
            EXPECT_EQ(payload->kind(), *c.kind);
            EXPECT_EQ(payload->string(), c.text);
        }
    }
    copy({{Types::tiff, tiff}});
    const auto converted = ClipboardMonitor::capture(board());
    ASSERT_TRUE(converted);
    EXPECT_EQ(converted->kind(), ClipPayload::Case::image);
    EXPECT_TRUE(converted->bytes().startsWith("\x89PNG"));
}

TEST_F(ClipboardTest, ContentMarkedSecretIsNeverRecorded)
{
    auto model = makeModel();
    const std::pair<QString, QByteArray> markers[] = {
        {Types::passwordManagerHint, "secret"},
        {"application/x-nspasteboard-concealed-type", ""},
        {"application/x-nspasteboard-transient-type", ""},
        {"org.nspasteboard.ConcealedType", ""},
        {"org.nspasteboard.TransientType", ""},
    };
    for (const auto& marker : markers) {
        SCOPED_TRACE(marker.first.toStdString());
        copy({{Types::plainText, "hunter2"}, marker});
        model->monitor().poll();
        EXPECT_TRUE(model->items().isEmpty());
    }
    // Any other hint is ordinary content.
    copy({{Types::plainText, "shown"}, {Types::passwordManagerHint, "public"}});
    model->monitor().poll();
    EXPECT_EQ(model->items().size(), 1);
}

TEST_F(ClipboardTest, IdlePollsReadOnlyTheCounter)
{
    copyText("there before launch");
    auto model = makeModel();
    const int reads = board().contentReads();
    for (int i = 0; i < 100; ++i)
        model->monitor().poll();
    EXPECT_EQ(board().contentReads(), reads);
    EXPECT_TRUE(model->items().isEmpty());
}

TEST_F(ClipboardTest, ABoardThatTellsOfItsChangesIsWatchedWithoutATimer)
{
    auto model = makeModel();
    EXPECT_TRUE(model->monitor().isPolling());
    EXPECT_FALSE(model->monitor().hasPollTimer());
    copyText("first");
    copyText("second");
    EXPECT_TRUE(model->items().isEmpty()) << "read on the next turn, not inside the write";
    QCoreApplication::processEvents();
    ASSERT_EQ(model->items().size(), 1);
    EXPECT_EQ(model->items()[0]->text(), "second");

    model->setEnabled(false);
    EXPECT_FALSE(model->monitor().isPolling());
    copyText("while off");
    QCoreApplication::processEvents();
    EXPECT_EQ(model->items().size(), 1);
    model->setEnabled(true);
    QCoreApplication::processEvents();
    EXPECT_EQ(model->items()[0]->text(), "while off") << "caught up when watching again";
}

TEST_F(ClipboardTest, TwoCopiesBetweenPollsGiveOneCaptureOfTheLater)
{
    auto model = makeModel();
    copyText("first");
    copyText("second");
    model->monitor().poll();
    ASSERT_EQ(model->items().size(), 1);
    EXPECT_EQ(model->items()[0]->text(), "second");
}

TEST_F(ClipboardTest, ARemoteCopyWaitsAndALocalCopyOvertakesIt)
{
    auto model = makeModel();
    copy({{Types::plainText, "from the phone"}, {Types::remoteClipboard, ""}});
    model->monitor().poll();
    EXPECT_TRUE(model->items().isEmpty());
    EXPECT_TRUE(model->monitor().hasPendingRemoteCapture());
    model->monitor().firePendingRemoteCapture();
    ASSERT_EQ(model->items().size(), 1);

    copy({{Types::plainText, "remote again"}, {Types::remoteClipboard, ""}});
    model->monitor().poll();
    copyText("local");
    model->monitor().poll();
    EXPECT_FALSE(model->monitor().hasPendingRemoteCapture());
    EXPECT_EQ(model->items()[0]->text(), "local");
    EXPECT_EQ(model->items().size(), 2);
}

TEST_F(ClipboardTest, ARemoteImageFileIsReadOnlyAloneAndWithinTheCaptureLimit)
{
    const QByteArray png = imageBytes("PNG");
    const QString path = scratch.filePath("shot.png");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(png);
    }
    const QByteArray url = QUrl::fromLocalFile(path).toEncoded();
    copy({{Types::fileUrl, url}, {Types::remoteClipboard, ""}});
    auto payload = ClipboardMonitor::capture(board());
    ASSERT_TRUE(payload);
    EXPECT_EQ(payload->bytes(), png);
    EXPECT_FALSE(ClipboardMonitor::capture(board(), png.size() - 1));

    copy({{Types::fileUrl, url + "\n" + url},
          {Types::remoteClipboard, ""},
          {Types::plainText, "names"}});
    payload = ClipboardMonitor::capture(board());
    ASSERT_TRUE(payload);
    EXPECT_EQ(payload->kind(), ClipPayload::Case::text);
}
