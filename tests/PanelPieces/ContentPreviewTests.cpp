#include "Floating/Pieces/AnimatedImageView.h"
#include "Floating/Pieces/ContentPreviewCache.h"
#include "Floating/Pieces/ImageContentPreview.h"
#include "Floating/Pieces/RichTextPreview.h"
#include "Support/QtPrinters.h"

#include <QBuffer>
#include <QImage>
#include <QTest>
#include <QUuid>
#include <QtEndian>

#include <gtest/gtest.h>

using Platform::AttributedText;
using Platform::TextAttributes;

namespace {

// Keys are process-wide: every test takes fresh ones so no other test's entries answer.
QString freshKey()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

QByteArray png(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, "PNG"));
    return bytes;
}

// A two-frame GIF (Qt writes none), each frame one pixel padded by the reader.
QByteArray twoFrameGif()
{
    const QByteArray frame("\x21\xf9\x04\x00\x0a\x00\x00\x00"
                           "\x2c\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00",
                           23);
    return QByteArray("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\x00\x00\x00\x00\xff", 19) +
           QByteArray("\x21\xff\x0bNETSCAPE2.0\x03\x01\x00\x00\x00", 19) + frame + frame + ";";
}

// A GIF whose screen claims 8000 x 8000 pixels in 35 bytes.
QByteArray gifBomb()
{
    QByteArray bytes("GIF89a\x40\x1f\x40\x1f\x80\x00\x00\xff\x00\x00\x00\x00\x00"
                     "\x2c\x00\x00\x00\x00\x40\x1f\x40\x1f\x00\x02\x02\x44\x01\x00",
                     35);
    return bytes;
}

} // namespace

TEST(ContentPreviewCache, TheSameKeyDecodesOnce)
{
    const QString key = freshKey();
    const qint64 before = ContentPreviewCache::textDecodes();
    const auto first = ContentPreviewCache::attributed("{\\rtf1 {\\b first}}", key);
    ASSERT_NE(first, nullptr);
    const auto second = ContentPreviewCache::attributed("{\\rtf1 other bytes}", key);
    EXPECT_EQ(second, first) << "the key stands for the content";
    EXPECT_EQ(first->text(), QStringLiteral("first"));
    EXPECT_EQ(ContentPreviewCache::textDecodes(), before + 1);
}

TEST(ContentPreviewCache, ReadsEachFormatByItsFirstBytes)
{
    Platform::RtfdContainer container;
    container.rtf = "{\\rtf1 from the container}";
    struct Case {
        const char* name;
        QByteArray data;
        QString text;
    };
    const Case cases[] = {
        {"rtf with leading blanks", "\n  {\\rtf1\\ansi caf\\'e9}", QStringLiteral("café")},
        {"html with leading blanks", "  <p>caf\xc3\xa9 <b>bold</b></p>",
         QStringLiteral("café bold")},
        {"flat rtfd", Platform::RichText::writeRtfdContainer(container),
         QStringLiteral("from the container")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto text = ContentPreviewCache::attributed(c.data, freshKey());
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->text(), c.text);
    }
}

TEST(ContentPreviewCache, UnreadableBytesAreCountedOnEveryCallAndNeverCached)
{
    struct Case {
        const char* name;
        QByteArray data;
    };
    const Case cases[] = {
        {"plain words", "just words"},
        {"broken container", "rtfd\x01"},
        {"oversized rtf", "{\\rtf1 " + QByteArray(Platform::RichText::maxInputBytes, 'x')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString key = freshKey();
        for (int call = 1; call <= 3; ++call) {
            const qint64 before = ContentPreviewCache::textDecodes();
            EXPECT_EQ(ContentPreviewCache::attributed(c.data, key), nullptr);
            EXPECT_EQ(ContentPreviewCache::textDecodes(), before + 1) << "call " << call;
        }
    }
    const QString key = freshKey();
    const qint64 before = ContentPreviewCache::thumbnailDecodes();
    EXPECT_EQ(ContentPreviewCache::thumbnail("not an image", key, 96), nullptr);
    EXPECT_EQ(ContentPreviewCache::thumbnail("not an image", key, 96), nullptr);
    EXPECT_EQ(ContentPreviewCache::thumbnailDecodes(), before + 2);
    EXPECT_EQ(ContentPreviewCache::pixelSize("not an image"), std::nullopt);
}

TEST(ContentPreviewCache, ThumbnailsAreKeptPerKeyAndSize)
{
    const QString key = freshKey();
    const QByteArray photo = png({400, 300});
    const qint64 before = ContentPreviewCache::thumbnailDecodes();
    const auto small = ContentPreviewCache::thumbnail(photo, key, 96);
    const auto large = ContentPreviewCache::thumbnail(photo, key, 192);
    ASSERT_NE(small, nullptr);
    ASSERT_NE(large, nullptr);
    EXPECT_EQ(ContentPreviewCache::thumbnailDecodes(), before + 2);
    EXPECT_EQ(ContentPreviewCache::thumbnail(photo, key, 96), small);
    EXPECT_EQ(ContentPreviewCache::thumbnail(photo, key, 192), large);
    EXPECT_EQ(ContentPreviewCache::thumbnailDecodes(), before + 2);
    EXPECT_EQ(small->image.size(), QSize(96, 72));
    EXPECT_EQ(large->image.size(), QSize(192, 144));
    EXPECT_EQ(small->size, QSizeF(48, 36));

    // Points are half the pixels, each halved as an integer.
    const auto odd = ContentPreviewCache::thumbnail(png({101, 51}), freshKey(), 200);
    ASSERT_NE(odd, nullptr);
    EXPECT_EQ(odd->size, QSizeF(50, 25));
    EXPECT_EQ(ContentPreviewCache::pixelSize(photo), QSizeF(400, 300));
}

TEST(ImageContentPreview, FitsItsBoxWithoutEnlarging)
{
    struct Case {
        const char* name;
        QByteArray data;
        QSizeF box;
        QSizeF natural;
        qreal scale;
        QSizeF frame;
        int thumbnailPixels;
        ImageContentPreview::Content content;
    };
    using Content = ImageContentPreview::Content;
    const Case cases[] = {
        {"large photo",
         png({4000, 3000}),
         {160, 120},
         {2000, 1500},
         0.08,
         {160, 120},
         320,
         Content::thumbnail},
        {"tiny icon", png({20, 20}), {160, 120}, {10, 10}, 1, {24, 24}, 48, Content::thumbnail},
        {"thin strip",
         png({1000, 10}),
         {160, 120},
         {500, 5},
         0.32,
         {160, 24},
         320,
         Content::thumbnail},
        {"not an image",
         "plain bytes",
         {160, 120},
         {200, 150},
         0.8,
         {160, 120},
         320,
         Content::placeholder},
        {"not an image, square box",
         "plain bytes",
         {60, 60},
         {200, 150},
         0.3,
         {60, 45},
         120,
         Content::placeholder},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ImageContentPreview preview(c.data, freshKey(), false, c.box);
        const ImagePreviewLayout& layout = preview.layout();
        EXPECT_EQ(layout.natural, c.natural);
        EXPECT_NEAR(layout.scale, c.scale, 1e-9);
        EXPECT_EQ(layout.frame, c.frame);
        EXPECT_EQ(layout.thumbnailPixels, c.thumbnailPixels);
        EXPECT_EQ(preview.content(), c.content);
        EXPECT_EQ(preview.size(), c.frame.toSize());
    }
}

TEST(ImageContentPreview, GifsAnimateOnlyWhenAskedTo)
{
    const QByteArray gif = twoFrameGif();
    const ImageContentPreview still(gif, freshKey(), false, {160, 120});
    EXPECT_EQ(still.content(), ImageContentPreview::Content::thumbnail);

    const ImageContentPreview animated(gif, freshKey(), true, {160, 120});
    EXPECT_EQ(animated.content(), ImageContentPreview::Content::animation);
    const auto* view = animated.findChild<AnimatedImageView*>();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isPlaying());
    EXPECT_EQ(view->size(), animated.size());

    const AnimatedImageView broken("GIF89a garbage");
    EXPECT_FALSE(broken.isPlaying());
    EXPECT_EQ(broken.movie(), nullptr);
}

TEST(RichTextPreview, RecolouringKeepsColoursAndHandsBlackAndWhiteToThePanel)
{
    struct Case {
        const char* name;
        std::optional<QColor> foreground;
        std::optional<QColor> background;
        std::optional<QColor> expectedForeground;
        std::optional<QColor> expectedBackground;
    };
    const QColor red(255, 0, 0), grey = QColor::fromRgbF(0.5, 0.5, 0.5),
                                 paleYellow = QColor::fromRgbF(1, 1, 0.9);
    const Case cases[] = {
        {"black text", QColor(0, 0, 0), {}, {}, {}},
        {"white text", QColor(255, 255, 255), {}, {}, {}},
        {"dark grey text", QColor::fromRgbF(0.15, 0.15, 0.17), {}, {}, {}},
        {"pure red", red, {}, red, {}},
        {"mid grey", grey, {}, grey, {}},
        {"no colour at all", {}, {}, {}, {}},
        {"not a colour", QColor(), {}, {}, {}},
        {"white highlight", {}, QColor(255, 255, 255), {}, {}},
        {"pale yellow highlight", {}, paleYellow, {}, paleYellow},
        {"dark highlight", {}, QColor(20, 20, 20), {}, QColor(20, 20, 20)},
    };
    for (bool dark : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (dark ? " (dark)" : " (light)"));
            TextAttributes attributes;
            attributes.foreground = c.foreground;
            attributes.background = c.background;
            const AttributedText input(QStringLiteral("text"), attributes);
            const AttributedText result = RichTextPreview::adapted(input, dark);
            EXPECT_EQ(result.attributesAt(0).foreground, c.expectedForeground);
            EXPECT_EQ(result.attributesAt(0).background, c.expectedBackground);
            EXPECT_EQ(input.attributesAt(0).foreground, c.foreground) << "the input is left alone";
        }
    }
}

TEST(RichTextPreview, LaysOutAtItsDefaultWidthAndLimitsItsLines)
{
    AttributedText text(QStringLiteral("one\ntwo\nthree\nfour"));
    RichTextPreview preview(text, 0);
    EXPECT_EQ(preview.sizeHint().width(), RichTextPreview::defaultWidth);
    const int all = preview.heightForWidth(200);
    preview.setMaxLines(2);
    const int two = preview.heightForWidth(200);
    EXPECT_LT(two, all);
    EXPECT_GT(two, 0);
    preview.setMaxLines(1);
    EXPECT_LT(preview.heightForWidth(200), two);
    EXPECT_EQ(preview.sizeHint().height(), preview.heightForWidth(RichTextPreview::defaultWidth));
}

TEST(RichTextPreview, ItsHeightFollowsNewTextAndFontAtTheSameWidth)
{
    RichTextPreview preview(AttributedText(QStringLiteral("one")), 0);
    const int one = preview.heightForWidth(200);
    EXPECT_EQ(preview.heightForWidth(200), one) << "asked again";
    preview.setText(AttributedText(QStringLiteral("one\ntwo\nthree")));
    const int three = preview.heightForWidth(200);
    EXPECT_GT(three, one);
    // Narrower is taller for a line that wraps, and the first width still answers as before.
    preview.setText(AttributedText(QStringLiteral("a line long enough to wrap at a narrow width")));
    const int wide = preview.heightForWidth(400);
    EXPECT_GT(preview.heightForWidth(60), wide);
    EXPECT_EQ(preview.heightForWidth(400), wide);
    QFont larger = preview.font();
    larger.setPointSizeF(larger.pointSizeF() * 2);
    preview.setFont(larger);
    EXPECT_GT(preview.heightForWidth(400), wide);
}

TEST(ImageContentPreview, GifsThatCannotPlayShowThePhotoPlaceholder)
{
    struct Case {
        const char* name;
        QByteArray data;
    };
    const Case cases[] = {
        {"garbage after the signature", "GIF89a garbage"},
        {"no bytes", {}},
        {"header claiming 8000 x 8000", gifBomb()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ImageContentPreview preview(c.data, freshKey(), true, {160, 120});
        EXPECT_EQ(preview.content(), ImageContentPreview::Content::placeholder);
        EXPECT_EQ(preview.findChild<AnimatedImageView*>(), nullptr);
        const ImageContentPreview still(c.data, freshKey(), false, {160, 120});
        EXPECT_EQ(still.content(), ImageContentPreview::Content::placeholder);
    }
}

TEST(RichTextPreview, LaysOutOnlyWhatItsLinesCanShow)
{
    const int cap = RichTextPreview::maxLineLength;
    const QString word = QStringLiteral("word ");
    const QString longParagraph = word.repeated(3 * cap);
    const QString emoji = QStringLiteral("\U0001F600");
    struct Case {
        const char* name;
        QString text;
        int maxLines;
        qsizetype shown;
    };
    const Case cases[] = {
        {"no limit shows everything", longParagraph, 0, longParagraph.size()},
        {"one line per paragraph at most", QStringLiteral("a\nb\nc\nd"), 2, 3},
        {"fewer paragraphs than lines", QStringLiteral("a\nb"), 5, 3},
        {"a long paragraph is cut by its lines", longParagraph, 2, 2 * cap},
        {"a cut never splits a character", QString(cap - 1, u'x') + emoji + emoji, 1, cap - 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RichTextPreview::shownLength(c.text, c.maxLines), c.shown);
    }

    // What is laid out fills the lines: a million characters show as many lines as a few
    // thousand, and a limit raised later lays out more.
    const AttributedText huge(QString(1000000, u'x'));
    const AttributedText some(QString(4 * cap, u'x'));
    RichTextPreview hugePreview(huge, 3);
    const RichTextPreview somePreview(some, 3);
    EXPECT_EQ(hugePreview.heightForWidth(200), somePreview.heightForWidth(200));
    const RichTextPreview onePreview(huge, 1);
    EXPECT_LT(onePreview.heightForWidth(200), hugePreview.heightForWidth(200));
    RichTextPreview raised(huge, 1);
    raised.setMaxLines(3);
    EXPECT_EQ(raised.heightForWidth(200), hugePreview.heightForWidth(200));
}

TEST(ImageContentPreview, ALargePictureDecodesOffTheMainThreadAndShowsWhenIn)
{
    // Noise does not compress: over the size that decodes later.
    QImage noise(1200, 900, QImage::Format_RGB32);
    quint32 seed = 7;
    for (int y = 0; y < noise.height(); ++y) {
        auto* line = reinterpret_cast<quint32*>(noise.scanLine(y));
        for (int x = 0; x < noise.width(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            line[x] = 0xff000000u | (seed >> 8);
        }
    }
    QByteArray large;
    QBuffer buffer(&large);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(noise.save(&buffer, "BMP"));
    ASSERT_GT(large.size(), ImageContentPreview::decodeLaterFrom);

    const QString key = freshKey();
    const ImageContentPreview preview(large, key, false, {340, 220});
    EXPECT_EQ(preview.content(), ImageContentPreview::Content::placeholder)
        << "the placeholder while it decodes";
    EXPECT_EQ(preview.size(), QSize(293, 220)) << "sized from the header at once";
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return preview.content() == ImageContentPreview::Content::thumbnail; }));
    const ImageContentPreview again(large, key, false, {340, 220});
    EXPECT_EQ(again.content(), ImageContentPreview::Content::thumbnail) << "cached once in";

    // A small picture is decoded at once, as before.
    const ImageContentPreview small(png(QSize(40, 30)), freshKey(), false, {340, 220});
    EXPECT_EQ(small.content(), ImageContentPreview::Content::thumbnail);
}

TEST(ContentPreviewCache, RichTextReadLaterComesOnceToThoseStillWaiting)
{
    const QString key = freshKey();
    const QByteArray rtf = "{\\rtf1\\ansi{\\colortbl;\\red200\\green0\\blue0;}\\cf1 read later}";
    const qint64 before = ContentPreviewCache::textDecodes();
    std::shared_ptr<const AttributedText> first, second;
    int firstCalls = 0, goneCalls = 0;
    QObject waiter;
    ContentPreviewCache::attributedLater(rtf, key, 2000, &waiter, [&](auto text) {
        ++firstCalls;
        first = std::move(text);
    });
    auto gone = std::make_unique<QObject>();
    ContentPreviewCache::attributedLater(rtf, key, 2000, gone.get(), [&](auto) { ++goneCalls; });
    ContentPreviewCache::attributedLater(rtf, key, 2000, &waiter,
                                         [&](auto text) { second = std::move(text); });
    EXPECT_EQ(first, nullptr) << "nothing comes before the main loop turns";
    gone.reset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return first && second; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(firstCalls, 1);
    EXPECT_EQ(goneCalls, 0) << "a waiter destroyed meanwhile hears nothing";
    EXPECT_EQ(second, first) << "one reading for every caller of the key";
    EXPECT_EQ(ContentPreviewCache::textDecodes(), before + 1);
    EXPECT_EQ(first->text(), QStringLiteral("read later"));
    EXPECT_EQ(first->attributesAt(0).foreground, QColor(200, 0, 0));
    EXPECT_EQ(ContentPreviewCache::cachedAttributed(key, 2000), first);
    EXPECT_EQ(ContentPreviewCache::cachedAttributed(key, -1), nullptr) << "cached per length";

    // Once read it comes at once, without a reading.
    std::shared_ptr<const AttributedText> again;
    ContentPreviewCache::attributedLater(rtf, key, 2000, &waiter,
                                         [&](auto text) { again = std::move(text); });
    EXPECT_EQ(again, first);
    EXPECT_EQ(ContentPreviewCache::textDecodes(), before + 1);

    // Bytes nothing reads give null and are read again on the next call.
    const QString bad = freshKey();
    for (int call = 1; call <= 2; ++call) {
        SCOPED_TRACE(call);
        bool done = false;
        std::shared_ptr<const AttributedText> result = first;
        ContentPreviewCache::attributedLater("rtfd\x01", bad, 2000, &waiter, [&](auto text) {
            done = true;
            result = std::move(text);
        });
        ASSERT_TRUE(QTest::qWaitFor([&] { return done; }));
        EXPECT_EQ(result, nullptr);
    }
    EXPECT_EQ(ContentPreviewCache::textDecodes(), before + 3);
}
