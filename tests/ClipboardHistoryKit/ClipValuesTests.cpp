#include "ClipboardHistoryKit/ClipMobileItem.h"
#include "ClipboardHistoryKit/ClipValues.h"
#include "ClipboardHistoryKit/ClipboardAsset.h"
#include "Platform/RichText.h"

#include "Support/QtPrinters.h"

#include <gtest/gtest.h>

TEST(ClipPreview, LineJoinsWordsAndCutsBetweenWholeCharacters)
{
    struct Case {
        QString text;
        int limit;
        QString expected;
    };
    const QString family =
        QString::fromUtf8("👨‍👩‍👧"); // one character of five code points
    const QString flag = QString::fromUtf8("🇩🇪");
    const QString thumbs = QString::fromUtf8("👍🏽");
    const Case cases[] = {
        {"", 60, "Empty"},
        {" \t\n\r\n  ", 60, "Empty"},
        {"  Hello\n\n\tworld  ", 60, "Hello world"},
        {"Banana", 3, QString::fromUtf8("Ban…")},
        {"Ban", 3, "Ban"},
        {family + family + family, 2, family + family + QChar(0x2026)},
        {flag + thumbs + flag, 1, flag + QChar(0x2026)},
        {thumbs + thumbs, 2, thumbs + thumbs},
        {QString::fromUtf8("a\u00a0b\u2003c"), 60, "a b c"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(ClipPreview::line(c.text, c.limit), c.expected);
    }
}

TEST(ClipText, DisplayPrefixKeepsWholeLinesAndCharactersUpToItsBounds)
{
    struct Case {
        const char* name;
        QString text;
        qsizetype characters;
        int lines;
        QString expected;
    };
    const QString family = QString::fromUtf8("👨‍👩‍👧"); // eight UTF-16 units
    const QString ten = QStringLiteral("0123456789");
    const Case cases[] = {
        {"short text whole", "Hello\nworld", 2000, 8, "Hello\nworld"},
        {"empty", "", 2000, 8, ""},
        {"lines past the last dropped", "a\nb\nc\nd", 100, 2, "a\nb"},
        {"exactly the lines", "a\nb", 100, 2, "a\nb"},
        {"trailing break kept within the lines", "a\n", 100, 2, "a\n"},
        {"empty lines count", "\n\n\nx", 100, 2, "\n"},
        {"long line cut at the characters", ten + ten, 15, 8, ten + "01234"},
        {"characters cut before the line bound", ten + "\n" + ten, 5, 8, "01234"},
        {"line bound before the characters", ten + "\n" + ten + "\n" + ten, 100, 2,
         ten + "\n" + ten},
        {"no emoji split", "ab" + family, 5, 8, "ab"},
        {"whole emoji at the bound", "ab" + family + "c", 10, 8, "ab" + family},
        {"no pair split", QString::fromUtf8("a😀b"), 2, 8, "a"},
        {"one cluster longer than the bound", "a" + QString(40, QChar(0x0301)), 10, 8,
         "a" + QString(9, QChar(0x0301))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ClipText::displayPrefix(c.text, c.characters, c.lines), c.expected);
    }
    // The default bounds, on a single line far past them.
    const QString huge(5'000'000, u'x');
    EXPECT_EQ(ClipText::displayPrefix(huge).size(), ClipText::displayCharacters);
}

TEST(RichTextFormats, DetectAgreesWithThePlatformReader)
{
    struct Case {
        QByteArray data;
        RichTextFormat expected;
    };
    const Case cases[] = {
        {"\n{\\rtf1\\ansi hello}", RichTextFormat::rtf},
        {QByteArray("rtfd\0\0\0\0", 8), RichTextFormat::rtfd},
        {"  <meta charset=utf-8><b>x</b>", RichTextFormat::html},
        {"", RichTextFormat::rtf},
        {"hello", RichTextFormat::rtf},
        {QByteArray(20, ' ') + "<html>", RichTextFormat::rtf},
        {"\xff\xfe<", RichTextFormat::rtf},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data.toStdString());
        const RichTextFormat kit = RichTextFormats::detect(c.data);
        EXPECT_EQ(kit, c.expected);
        EXPECT_EQ(static_cast<int>(Platform::RichTextFormat::detect(c.data)),
                  static_cast<int>(kit));
    }
    EXPECT_EQ(RichTextFormats::typeIdentifier(RichTextFormat::rtfd), "com.apple.flat-rtfd");
    EXPECT_EQ(RichTextFormats::fromRawValue("html"), RichTextFormat::html);
    EXPECT_FALSE(RichTextFormats::fromRawValue("HTML"));
}

TEST(ClipPayload, RemoteRepeatComparesNormalizedTextsAndExactBytes)
{
    using K = ClipStoredKind;
    struct Case {
        const char* name;
        ClipPayload payload;
        K kind;
        QString text;
        std::optional<QByteArray> data;
        bool repeats;
    };
    const Case cases[] = {
        {"crlf and trailing break", ClipPayload::text("a\r\nb\r\n"), K::text, "a\nb", {}, true},
        {"text vs rich plain", ClipPayload::text("same"), K::richText, " same ", QByteArray("x"),
         true},
        {"text vs image", ClipPayload::text("same"), K::image, "same", {}, false},
        {"inner space kept", ClipPayload::text("a  b"), K::text, "a b", {}, false},
        {"blank rich plain needs bytes", ClipPayload::richText("R", "  "), K::richText, "  ",
         QByteArray("S"), false},
        {"blank rich plain equal bytes", ClipPayload::richText("R", "  "), K::richText, "",
         QByteArray("R"), true},
        {"rich plain text", ClipPayload::richText("R", "Hi\r"), K::richText, "Hi", QByteArray("S"),
         true},
        {"image without bytes", ClipPayload::image("P"), K::image, "", std::nullopt, false},
        {"image same bytes", ClipPayload::image("P"), K::image, "", QByteArray("P"), true},
        {"gif vs image", ClipPayload::gif("G"), K::image, "", QByteArray("G"), false},
        {"gif same", ClipPayload::gif("G"), K::gif, "", QByteArray("G"), true},
        {"canonical equivalence",
         ClipPayload::text(QString::fromUtf8("e\u0301")),
         K::text,
         QString::fromUtf8("\u00e9"),
         {},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.payload.isRemoteRepeat(c.kind, c.text, c.data), c.repeats);
    }
}

TEST(ClipboardHistoryLimits, ReadOnlyTheFourCounts)
{
    EXPECT_FALSE(ClipboardHistoryLimits::fromRawValue(25));
    EXPECT_EQ(ClipboardHistoryLimits::fromRawValue(100), ClipboardHistoryLimit::oneHundred);
    EXPECT_EQ(ClipboardHistoryLimits::displayName(ClipboardHistoryLimit::oneHundred), "100 items");
    EXPECT_EQ(ClipFilters::fromRawValue("pinned"), ClipFilter::pinned);
    EXPECT_EQ(ClipFilters::symbol(ClipFilter::all), "clock");
}

TEST(ClipSearch, TrimsSpacesAndTabsAndIgnoresCase)
{
    EXPECT_TRUE(ClipSearch::matches("Hello World", " \tworld\t "));
    EXPECT_TRUE(ClipSearch::matches("anything", "  "));
    EXPECT_FALSE(ClipSearch::matches("Hello", "\nhello"));
    EXPECT_TRUE(ClipSearch::matches(QString::fromUtf8("STRASSE Ä"), QString::fromUtf8("ä")));
    EXPECT_FALSE(ClipSearch::matches("Hello", "world"));
}

TEST(ClipSearchQuery, FindsExactlyWhatTheToolkitsCaseInsensitiveSearchFinds)
{
    // The quick path for ASCII must agree with the toolkit everywhere, also where a character
    // past ASCII folds onto an ASCII one.
    struct Case {
        const char* text;
        const char* search;
    };
    const Case cases[] = {
        {"Hello World", "world"},
        {"Hello World", "  WORLD\t"},
        {"Hello World", "worlds"},
        {"Hello", "hello there"},
        {"", "a"},
        {"anything", ""},
        {"ab", "b"},
        {"aab", "ab"},
        {"x\u212A", "xk"},   // the Kelvin sign folds onto k
        {"\u017Fun", "SUN"}, // the long s folds onto s
        {"sun", "\u017Fun"},
        {"STRASSE \u00C4", "\u00E4"},
        {"Stra\u00DFe", "strasse"},
        {"\u0130stanbul", "istanbul"},
        {"a\U0001D400b", "B"}, // a character beyond the first plane on the way
        {"line\nbreak", "LINE\nB"},
        {"tab\there", "b\th"},
        {"caf\u00E9 au lait", "AU"},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        const QString search = QString::fromUtf8(c.search);
        SCOPED_TRACE(QStringLiteral("%1 / %2").arg(text, search).toStdString());
        const QString trimmed = ClipSearch::trimmedQuery(search);
        EXPECT_EQ(ClipSearch::Query(search).matches(text),
                  trimmed.isEmpty() || text.contains(trimmed, Qt::CaseInsensitive));
    }
}

TEST(ClipSearchQuery, OnlyALongerSearchNarrowsAnEarlierOne)
{
    struct Case {
        const char* earlier;
        const char* later;
        bool narrows;
    };
    const Case cases[] = {
        {"", "a", true},    {"no", "not", true}, {"NO", "note", true}, {"not", "no", false},
        {"not", "", false}, {"ab", "cab", true}, {"ab", "ba", false},  {" a ", "a", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 -> %2").arg(c.earlier, c.later).toStdString());
        EXPECT_EQ(ClipSearch::Query(QString::fromUtf8(c.later))
                      .narrows(ClipSearch::Query(QString::fromUtf8(c.earlier))),
                  c.narrows);
    }
}

TEST(ClipboardAsset, ImageExtensionFromTheFirstBytes)
{
    struct Case {
        QByteArray data;
        QString expected;
    };
    const Case cases[] = {
        {"\x89PNG", "png"},
        {"\xFF\xD8\xFF\xE0", "jpg"},
        {QByteArray("II*\0", 4), "tiff"},
        {QByteArray("MM\0*", 4), "tiff"},
        {QByteArray("\0\0\0\x18", 4) + "ftypheix", "heic"},
        {QByteArray("\0\0\0\x18", 4) + "ftypmif1", "heic"},
        {QByteArray("\0\0\0\x18", 4) + "ftypavif", "img"},
        {QByteArray("\0\0\0\x18", 4) + "ftyphei", "img"},
        {QByteArray("\0\0\0\x18", 4) + "ftyp\xe9"
                                       "eic",
         "img"},
        {"GIF89a\x01\x00", "gif"},
        {"BM\x36\x00", "img"},
        {"", "img"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data.toHex().toStdString());
        EXPECT_EQ(ClipboardAsset::imageExtension(c.data), c.expected);
    }
    EXPECT_FALSE(ClipboardAsset::isGIF("GIF8"));
    EXPECT_TRUE(ClipboardAsset::isGIF("GIF89a"));
}

TEST(ClipboardAsset, NamesAreTheDigestAndTheDetectedExtension)
{
    const QString name = ClipboardAsset::name("abc", QStringLiteral("png"));
    EXPECT_EQ(name, "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad.png");
    EXPECT_TRUE(ClipboardAsset::name("<b>x</b>", ClipboardRichKind::richText).endsWith(".html"));
    EXPECT_TRUE(ClipboardAsset::name(QByteArray("rtfd\0", 5), ClipboardRichKind::richText)
                    .endsWith(".rtfd"));
    EXPECT_TRUE(ClipboardAsset::name("plain", ClipboardRichKind::richText).endsWith(".rtf"));
    EXPECT_TRUE(
        ClipboardAsset::name("\xFF\xD8\xFF\xE0", ClipboardRichKind::image).endsWith(".jpg"));
    EXPECT_NE(ClipboardAsset::name("a", ClipboardRichKind::gif),
              ClipboardAsset::name("b", ClipboardRichKind::gif));
    EXPECT_FALSE(ClipboardRichKinds::fromRawValue("video"));
}

TEST(ClipMobileItem, CountsBytesAndGivesItsPolicyEntry)
{
    ClipMobileItem text(QString::fromUtf8("héllo"));
    EXPECT_EQ(text.storedBytes(), 6);
    EXPECT_FALSE(text.richKind());
    EXPECT_FALSE(text.isStarred);

    ClipMobileItem gif(ClipboardRichKind::gif, QByteArray(1000, 'g'), "long plain text", "n.gif");
    EXPECT_EQ(gif.kindRaw, "gif");
    EXPECT_EQ(gif.richKind(), ClipboardRichKind::gif);
    EXPECT_EQ(gif.storedBytes(), 1000);

    ClipMobileItem empty(ClipboardRichKind::image, QByteArray(), "text", "n.png");
    EXPECT_EQ(empty.storedBytes(), 0);

    ClipMobileItem shouting(QStringLiteral("x"));
    shouting.kindRaw = "IMAGE";
    EXPECT_FALSE(shouting.richKind());

    text.isStarred = true;
    EXPECT_TRUE(text.storedItem().isPinned);
    EXPECT_EQ(text.storedItem().id, text.uuid);
    EXPECT_NE(text.uuid, gif.uuid);
}
