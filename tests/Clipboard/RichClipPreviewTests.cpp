#include "Clipboard/RichClipPreview.h"

#include <QColor>
#include <QUuid>

#include <gtest/gtest.h>

#include <optional>

namespace {

constexpr double body = 10;

// The attributes every character of `segment` must have, where it first appears after the
// previous expectation's segment.
struct Run {
    QString segment;
    double ratio = 1;
    bool bold = false;
    bool italic = false;
    std::optional<QColor> colour = std::nullopt;
    bool underline = false;
    bool strike = false;
};

struct Case {
    const char* name;
    QByteArray data;
    QString text;
    QList<Run> runs;
};

// Every call gets a key of its own, so the cache never answers for another case.
QString freshKey()
{
    return QUuid::createUuid().toString();
}

void expectRuns(const Platform::AttributedText& text, const QList<Run>& runs)
{
    qsizetype from = 0;
    for (const Run& run : runs) {
        SCOPED_TRACE(run.segment.toStdString());
        const qsizetype at = text.text().indexOf(run.segment, from);
        ASSERT_GE(at, 0);
        for (qsizetype i = at; i < at + run.segment.size(); ++i) {
            const Platform::TextAttributes a = text.attributesAt(i);
            ASSERT_TRUE(a.pointSize.has_value());
            EXPECT_DOUBLE_EQ(*a.pointSize, body * run.ratio);
            EXPECT_EQ(a.bold, run.bold);
            EXPECT_EQ(a.italic, run.italic);
            EXPECT_EQ(a.foreground, run.colour);
            EXPECT_EQ(a.underline, run.underline);
            EXPECT_EQ(a.strikeOut, run.strike);
            EXPECT_FALSE(a.background.has_value());
        }
        from = at + run.segment.size();
    }
}

} // namespace

TEST(RichClipPreview, ReadsRichTextIntoThePanelsTypography)
{
    const Case cases[] = {
        {"bold and italic survive, trailing breaks go",
         R"({\rtf1\ansi{\fonttbl\f0 Times;}\f0\fs24 plain \b bold\b0  \i italic\i0\par\par })",
         "plain bold italic",
         {{"plain "}, {"bold", 1, true}, {" "}, {"italic", 1, false, true}}},
        {"a copy all in 24-point type previews at the body size",
         R"({\rtf1\ansi\fs48 large text})",
         "large text",
         {{"large text"}}},
        {"sizes are shares of the body text's size, kept within bounds",
         R"({\rtf1\ansi\fs72 Head\par\fs24 body body body body\par\fs18 note\fs26 mid})",
         "Head\nbody body body body\nnotemid",
         {{"Head", 1.4}, {"body body body body"}, {"note", 0.8}, {"mid", 13.0 / 12}}},
        {"near-black and near-white greys lose their colour, hues and mid grey keep theirs",
         R"({\rtf1\ansi{\colortbl;\red0\green0\blue0;\red255\green255\blue255;)"
         R"(\red0\green0\blue128;\red128\green128\blue128;\red51\green51\blue51;)"
         R"(\red230\green230\blue230;\red40\green10\blue10;}\cf1 a\cf2 b\cf3 c\cf4 d\cf5 e\cf6 f\cf7 g})",
         "abcdefg",
         {{"ab"},
          {"c", 1, false, false, QColor(0, 0, 128)},
          {"d", 1, false, false, QColor(128, 128, 128)},
          {"ef"},
          {"g", 1, false, false, QColor(40, 10, 10)}}},
        {"every underline becomes one line, strike-through stays",
         R"({\rtf1\ansi\ulwave w\ulnone  \uldb d\ulnone  \strike s\strike0})",
         "w d s",
         {{"w", 1, false, false, std::nullopt, true},
          {" "},
          {"d", 1, false, false, std::nullopt, true},
          {" "},
          {"s", 1, false, false, std::nullopt, false, true}}},
        {"leading breaks stay",
         R"({\rtf1\ansi\par\par text\par\par\par })",
         "\n\ntext",
         {{"\n\ntext"}}},
        {"HTML keeps bold, italic and colour and drops backgrounds",
         "<p><b>Bold</b> <i>it</i> <span style=\"color:#ffffff\">white</span> "
         "<span style=\"color:#c00000\">red</span> <span style=\"background-color:#ffff00\">"
         "marked</span></p><p><br></p>",
         "Bold it white red marked",
         {{"Bold", 1, true},
          {" "},
          {"it", 1, false, true},
          {" white "},
          {"red", 1, false, false, QColor(0xc0, 0, 0)},
          {" marked"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto preview = RichClipPreview::attributed(c.data, freshKey(), body);
        ASSERT_NE(preview, nullptr);
        EXPECT_EQ(preview->text(), c.text);
        expectRuns(*preview, c.runs);
    }
}

TEST(RichClipPreview, UnreadableOrEmptyCopiesGiveNoPreviewAndAreReadAgain)
{
    const QByteArray cases[] = {
        QByteArray(300, '{') + "\\rtf1 deep" + QByteArray(300, '}'),
        "rtfd\x01\x00\x00\x00garbage",
        "{\\rtf1\\ansi }",
        "",
    };
    for (const QByteArray& data : cases) {
        SCOPED_TRACE(data.left(40).toStdString());
        const QString key = freshKey();
        const qint64 before = RichClipPreview::reads();
        EXPECT_EQ(RichClipPreview::attributed(data, key, body), nullptr);
        EXPECT_EQ(RichClipPreview::attributed(data, key, body), nullptr);
        EXPECT_EQ(RichClipPreview::reads(), before + 2);
    }
}

TEST(RichClipPreview, WhiteSpaceOnlyGivesAnEmptyPreviewThatIsCached)
{
    const QByteArray data = R"({\rtf1\ansi \par\par  })";
    const QString key = freshKey();
    const auto first = RichClipPreview::attributed(data, key, body);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isEmpty());
    const qint64 reads = RichClipPreview::reads();
    EXPECT_EQ(RichClipPreview::attributed(data, key, body), first);
    EXPECT_EQ(RichClipPreview::reads(), reads);
}

TEST(RichClipPreview, CachesPerWholeBodySize)
{
    const QByteArray data = R"({\rtf1\ansi\fs24 cached})";
    const QString key = freshKey();
    const auto at13 = RichClipPreview::attributed(data, key, 13);
    const qint64 reads = RichClipPreview::reads();
    EXPECT_EQ(RichClipPreview::attributed(data, key, 13.5), at13);
    EXPECT_EQ(RichClipPreview::reads(), reads);
    const auto at14 = RichClipPreview::attributed(data, key, 14);
    EXPECT_EQ(RichClipPreview::reads(), reads + 1);
    ASSERT_NE(at14, nullptr);
    EXPECT_DOUBLE_EQ(*at14->attributesAt(0).pointSize, 14);
}

// A long session shows thousands of rich items: the cache keeps only what its size allows, and
// a large copy is read and kept only as far as a row can show it.
TEST(RichClipPreview, KeepsOnlyTheStartOfALargeCopyAndForgetsTheLeastRecentlyUsed)
{
    const QByteArray large =
        "{\\rtf1\\ansi " + QByteArray(10 * RichClipPreview::maxCharacters, 'x') + "}";
    const QString first = freshKey();
    const auto preview = RichClipPreview::attributed(large, first, body);
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->text().size(), RichClipPreview::maxCharacters);

    const qsizetype eachCost = preview->text().size() * qsizetype(sizeof(QChar));
    const qsizetype enough = RichClipPreview::cacheCostLimit / eachCost + 1;
    for (qsizetype i = 0; i < enough; ++i)
        RichClipPreview::attributed(large, freshKey(), body);
    const qint64 reads = RichClipPreview::reads();
    ASSERT_NE(RichClipPreview::attributed(large, first, body), nullptr);
    EXPECT_EQ(RichClipPreview::reads(), reads + 1);
}

TEST(RichClipPreview, DropsOnlyNearBlackAndNearWhiteGreys)
{
    struct ColourCase {
        QColor colour;
        bool dropped;
    };
    const ColourCase cases[] = {
        {Qt::black, true},
        {Qt::white, true},
        {QColor::fromRgbF(0.24f, 0.24f, 0.24f), true},
        {QColor::fromRgbF(0.26f, 0.26f, 0.26f), false},
        {QColor::fromRgbF(0.86f, 0.87f, 0.9f), true},
        {QColor::fromRgbF(0.84f, 0.84f, 0.84f), false},
        {QColor::fromRgbF(0.5f, 0.5f, 0.5f), false},
        {QColor::fromRgbF(0.1f, 0.1f, 0.3f), false},
        {QColor::fromRgbF(0.2f, 0.1f, 0.1f), false},
        {QColor::fromRgbF(0.0f, 0.0f, 0.0f, 0.2f), true},
        {QColor::fromCmykF(0, 0, 0, 1), true},
        {QColor(), true},
    };
    for (const ColourCase& c : cases) {
        SCOPED_TRACE(c.colour.name(QColor::HexArgb).toStdString());
        EXPECT_EQ(RichClipPreview::isBlackOrWhite(c.colour), c.dropped);
    }
}
