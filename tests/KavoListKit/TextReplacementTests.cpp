#include "KavoListKit/KavoListExampleSeed.h"
#include "KavoListKit/KavoListRules.h"

#include <gtest/gtest.h>

namespace {

const QDateTime at = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);

TextReplacement textItem(const QString& shortcut, const QString& phrase, const QString& name = {})
{
    TextReplacement item = TextReplacement::text(shortcut, phrase, at);
    item.name = name;
    return item;
}

TextReplacement imageItem(const QString& type, const QString& caption = {})
{
    TextReplacement item = TextReplacement::image(QString(), QByteArray("GIF89a..."), type, at);
    item.phrase = caption;
    return item;
}

} // namespace

TEST(TextReplacement, ANewItemStartsEmptyAtItsCreation)
{
    const TextReplacement item =
        TextReplacement::text(QStringLiteral("omw"), QStringLiteral("x"), at);
    EXPECT_EQ(item.kind, ReplacementKind::text);
    EXPECT_TRUE(item.name.isEmpty());
    EXPECT_FALSE(item.imageData || item.imageType || item.richTextData);
    EXPECT_EQ(item.createdAt, at);
    EXPECT_EQ(item.updatedAt, at);
    EXPECT_FALSE(item.id.isNull());
    EXPECT_NE(item.id, TextReplacement::text({}, {}, at).id);
}

TEST(TextReplacement, DisplayNameTakesTheNameThenTheContent)
{
    TextReplacement untypedGif = imageItem(QString());
    const struct {
        const char* what;
        TextReplacement item;
        QString expected;
    } cases[] = {
        {"name with its spaces", textItem({}, "body", "  Word  "), "  Word  "},
        {"blank name gives content", textItem({}, "body", "   "), "body"},
        {"first non-empty line", textItem({}, "\n\n  First line \nSecond"), "First line"},
        {"line of spaces is not skipped", textItem({}, "   \nSecond"), ""},
        {"CR LF and paragraph separators", textItem({}, "\r\n\u2029Third\u2028x"), "Third"},
        {"no lines at all", textItem({}, "\n\r\n"), ""},
        {"GIF without caption", imageItem(KavoListTypes::gif), "GIF"},
        {"still image without caption", imageItem(KavoListTypes::png), "Image"},
        {"caption trimmed", imageItem(KavoListTypes::png, "  Cat \t"), "Cat"},
        {"GIF bytes without type", untypedGif, "Image"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.item.displayName(), c.expected);
    }
}

TEST(TextReplacement, SearchAndFiltersSeeOnlyTheirFields)
{
    TextReplacement rich = textItem(QStringLiteral("sig"), QStringLiteral("Regards"));
    rich.richTextData = QByteArray("{\\rtf1 hidden}");
    const TextReplacement omw = textItem(QStringLiteral("omw"), QStringLiteral("On my way!"));
    const TextReplacement gif = imageItem(KavoListTypes::gif);
    const TextReplacement untyped = imageItem(QString());
    const TextReplacement png = imageItem(KavoListTypes::png);

    EXPECT_TRUE(omw.matches(QStringLiteral("   ")));
    EXPECT_TRUE(omw.matches(QStringLiteral(" OMW ")));
    EXPECT_TRUE(omw.matches(QStringLiteral("my WAY")));
    EXPECT_FALSE(rich.matches(QStringLiteral("hidden")));

    const QList<TextReplacement> all{omw, rich, gif, untyped, png};
    const auto counts = KavoListRules::counts(all);
    EXPECT_EQ(counts.value(KavoListCategory::all), 5);
    EXPECT_EQ(counts.value(KavoListCategory::text), 2) << "formatted text is text";
    EXPECT_EQ(counts.value(KavoListCategory::images), 2) << "GIF bytes without a type are an image";
    EXPECT_EQ(counts.value(KavoListCategory::gifs), 1);
    EXPECT_FALSE(untyped.isGIF());
    const auto shown = KavoListRules::shown(all, KavoListCategory::text, QStringLiteral("reg"));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.first().id, rich.id);
}

TEST(KavoListRules, LookupAndCollisionCompareWholeShortcutsIgnoringCase)
{
    TextReplacement example = textItem(QStringLiteral("omw"), QStringLiteral("On my way!"));
    TextReplacement second = textItem(QStringLiteral("OMW"), QStringLiteral("later one"));
    TextReplacement padded = textItem(QStringLiteral(" pad "), QStringLiteral("p"));
    const QList<TextReplacement> items{example, second, padded};

    EXPECT_EQ(KavoListRules::lookup(items, QStringLiteral("Omw")), 0) << "the first one wins";
    EXPECT_FALSE(KavoListRules::lookup(items, QStringLiteral("om")));
    EXPECT_FALSE(KavoListRules::lookup(items, QString()));

    const struct {
        QString shortcut;
        std::optional<QUuid> except;
        bool inUse;
    } cases[] = {
        {QStringLiteral("  OMW "), QUuid::createUuid(), true},
        {QStringLiteral("  OMW "), example.id, true}, // the second item holds it too
        {QStringLiteral(""), std::nullopt, false},
        {QStringLiteral(" \t "), std::nullopt, false},
        {QStringLiteral("pad"), std::nullopt, false}, // stored untrimmed
        {QStringLiteral("brb"), std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shortcut.toStdString());
        EXPECT_EQ(KavoListRules::shortcutInUse(items, c.shortcut, c.except), c.inUse);
    }
    EXPECT_FALSE(KavoListRules::shortcutInUse({example}, QStringLiteral("omw"), example.id))
        << "an item's own shortcut never counts";
}

TEST(KavoListRules, AKeptCopyNeedsTheSameTextAndTheSameFormatting)
{
    TextReplacement plain = textItem({}, QStringLiteral("hello"));
    TextReplacement image = imageItem(KavoListTypes::png);
    const QList<TextReplacement> items{plain, image};
    EXPECT_TRUE(KavoListRules::holdsText(items, QStringLiteral("hello"), std::nullopt));
    EXPECT_FALSE(KavoListRules::holdsText(items, QStringLiteral("hello"), QByteArray("{\\rtf1}")));
    EXPECT_FALSE(KavoListRules::holdsText(items, QStringLiteral("hello "), std::nullopt));
    EXPECT_TRUE(KavoListRules::holdsImage(items, *image.imageData));
    EXPECT_FALSE(KavoListRules::holdsImage(items, QByteArray("other")));
}

TEST(KavoListExampleSeed, FourExamplesWithTheirFixedIdsAndAnAnimatedGif)
{
    const auto& all = KavoListExampleSeed::all();
    ASSERT_EQ(all.size(), 4);
    const QStringList shortcuts{all[0].shortcut, all[1].shortcut, all[2].shortcut, all[3].shortcut};
    EXPECT_EQ(shortcuts, (QStringList{"omw", "brb", "em1", "bgif"}));
    EXPECT_EQ(all[0].phrase, QStringLiteral("On my way!"));
    EXPECT_EQ(all[2].phrase.toUcs4(), QList<uint>{0x1F602});
    EXPECT_EQ(all[3].content, KavoListExampleSeed::Content::gif);
    EXPECT_EQ(all[3].id, QUuid(QStringLiteral("00000000-5EED-0000-0000-000000000004")));

    EXPECT_TRUE(KavoListExampleSeed::exampleGIFBase64().contains(u'\n'));
    const auto gif = KavoListExampleSeed::exampleGIF();
    ASSERT_TRUE(gif);
    EXPECT_TRUE(gif->startsWith("GIF89a"));
    EXPECT_EQ(uchar(gif->at(6)) | uchar(gif->at(7)) << 8, 64);
    EXPECT_EQ(uchar(gif->at(8)) | uchar(gif->at(9)) << 8, 64);
    EXPECT_TRUE(gif->contains("NETSCAPE2.0"));
    EXPECT_EQ(gif->count(QByteArray("\x21\xF9\x04", 3)), 8) << "eight frames, each timed";
    EXPECT_FALSE(KavoListExampleSeed::decode(QStringLiteral("not base64 !!")));
}
