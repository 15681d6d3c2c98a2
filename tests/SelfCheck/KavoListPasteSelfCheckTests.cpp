#include "Clipboard/ClipboardModel.h"
#include "Clipboard/ClipboardStore.h"
#include "KavoList/KavoListModel.h"
#include "KavoList/KavoListStore.h"
#include "SelfCheck/KavoListPasteSelfTest.h"
#include "Support/SimPlatform.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QTextCursor>
#include <QUuid>

#include <gtest/gtest.h>

using namespace KavoListPasteSelfTest;
namespace Types = Platform::PasteboardTypes;

class PasteSelfCheckTest : public SimPlatformTest {};

TEST_F(PasteSelfCheckTest, ReportsEveryCheckAndCountsTheFailures)
{
    Report report;
    int detailsAsked = 0;
    const auto detail = [&detailsAsked] {
        ++detailsAsked;
        return QStringLiteral("why");
    };
    report.check(QStringLiteral("first"), true, detail);
    EXPECT_EQ(report.summary(), QStringLiteral("PASTE SELFTEST PASS 1 checks"));
    EXPECT_EQ(report.exitStatus(), 0);
    report.check(QStringLiteral("second"), false, detail);
    report.check(QStringLiteral("third"), false);
    EXPECT_EQ(detailsAsked, 1) << "a passing check never builds its detail";
    EXPECT_EQ(sim.process->standardOutput, QByteArray("PASS first\nFAIL second why\nFAIL third \n"))
        << "a failure without a detail keeps its blank";
    EXPECT_EQ(report.summary(), QStringLiteral("PASTE SELFTEST FAIL 2 of 3 checks"));
    EXPECT_EQ(report.exitStatus(), 1);
}

TEST_F(PasteSelfCheckTest, RefusesWithoutAScratchStoreBeforeAnyCheck)
{
    for (const auto& store : {std::optional<QString>(), std::optional<QString>(QString())}) {
        sim = Platform::sim::installSimulations();
        if (store)
            setEnv(QStringLiteral("APP_STORE"), *store);
        auto kavoListStore = KavoListStore::inMemory();
        ClipboardModel clipboard(ClipboardStore::inMemory(), sim.pasteboard->general());
        KavoListModel kavoList(kavoListStore.get(), &clipboard);
        const qint64 changes = sim.pasteboard->general().changeCount();
        run(clipboard, kavoList);
        EXPECT_EQ(sim.process->standardOutput,
                  QByteArray("PASTE SELFTEST refused: set APP_STORE to a scratch directory\n"));
        EXPECT_EQ(sim.process->exitStatus, 1);
        EXPECT_TRUE(sim.process->lineBuffered);
        // Nothing is left to run once the event loop turns.
        QCoreApplication::processEvents();
        EXPECT_EQ(sim.process->standardOutput.count('\n'), 1);
        EXPECT_EQ(sim.pasteboard->general().changeCount(), changes);
    }
}

TEST_F(PasteSelfCheckTest, PicturesDecodeAsTheirFixturesSay)
{
    const QImage still = QImage::fromData(Fixtures::png(), "PNG");
    ASSERT_FALSE(still.isNull());
    EXPECT_EQ(still.size(), QSize(4, 4));
    EXPECT_EQ(still.pixelColor(3, 3), QColor(Qt::blue));

    for (int frames : {1, 3, 4}) {
        SCOPED_TRACE(frames);
        const QByteArray gif = Fixtures::animatedGIF(frames);
        EXPECT_EQ(Fixtures::imageCount(gif), frames);
        QBuffer buffer;
        buffer.setData(gif);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, "GIF");
        EXPECT_EQ(reader.loopCount(), -1) << "loops forever";
        for (int i = 0; i < frames; ++i) {
            const QImage frame = reader.read();
            ASSERT_FALSE(frame.isNull()) << i;
            EXPECT_EQ(frame.size(), QSize(4, 4));
            for (const QPoint at : {QPoint(0, 0), QPoint(3, 1), QPoint(2, 3)})
                EXPECT_EQ(frame.pixelColor(at), i % 2 ? QColor(Qt::green) : QColor(Qt::red));
        }
    }
    EXPECT_EQ(Fixtures::imageCount(QByteArray("not a picture")), 0);
}

TEST_F(PasteSelfCheckTest, FreshBoardsArePrivateAndEmpty)
{
    const auto first = Fixtures::freshBoard();
    const auto second = Fixtures::freshBoard();
    const QString prefix = QStringLiteral("com.tolvane.pasteselftest.");
    ASSERT_TRUE(first->name().startsWith(prefix));
    const QString id = first->name().mid(prefix.size());
    EXPECT_EQ(id, id.toUpper());
    EXPECT_FALSE(QUuid::fromString(id).isNull());
    EXPECT_NE(first->name(), second->name());
    EXPECT_TRUE(Fixtures::writtenTypes(*first).isEmpty());
    first->setData("x", Types::png);
    first->setString(QStringLiteral("y"));
    Platform::PasteboardItem later;
    later.setData("z", Types::gif);
    first->writeItems({later});
    EXPECT_EQ(Fixtures::writtenTypes(*first), (QStringList{Types::png, Types::plainText}))
        << "only the first item's types, in order";
    EXPECT_TRUE(Fixtures::writtenTypes(*second).isEmpty());
}

TEST_F(PasteSelfCheckTest, APasteReadsTheFirstTypeARichViewKnows)
{
    const QByteArray htmlBytes =
        "<b>Bold</b>, <i>italic</i> and a <a href=\"https://example.com/\">"
        "link</a>";
    const QByteArray rtfBytes = Platform::RichText::writeRtf(Fixtures::styled());
    const QByteArray gifBytes = Fixtures::animatedGIF(3);
    const QByteArray rtfd = Platform::RichText::writeRtfdContainer(
        {rtfBytes,
         {{QStringLiteral("a.png"), Fixtures::png()}, {QStringLiteral("b.gif"), gifBytes}}});
    const struct {
        const char* what;
        QList<std::pair<QString, QByteArray>> entries;
        QString text;
        bool bold;
        bool link;
        QList<QByteArray> pictures;
    } cases[] = {
        {"HTML first keeps its link",
         {{Types::html, htmlBytes}, {Types::rtf, rtfBytes}},
         Fixtures::richPhrase,
         true,
         true,
         {}},
        {"RTF first",
         {{Types::rtf, rtfBytes}, {Types::plainText, "plain"}},
         Fixtures::richPhrase,
         true,
         false,
         {}},
        {"RTFD with its pictures after the text",
         {{Types::flatRtfd, rtfd}},
         Fixtures::richPhrase + QString(2, QChar::ObjectReplacementCharacter),
         true,
         false,
         {Fixtures::png(), gifBytes}},
        {"a GIF as one picture of its own bytes",
         {{Types::gif, gifBytes}},
         QString(QChar::ObjectReplacementCharacter),
         false,
         false,
         {gifBytes}},
        {"plain text alone", {{Types::plainText, "Bold"}}, "Bold", false, false, {}},
        {"an unknown type is passed over",
         {{QStringLiteral("org.webmproject.webp"), "RIFF"}, {Types::plainText, "Bold"}},
         "Bold",
         false,
         false,
         {}},
        {"nothing", {}, QString(), false, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto board = Fixtures::freshBoard();
        for (const auto& [type, bytes] : c.entries)
            board->setData(bytes, type);
        const auto text = Fixtures::pasted(*board);
        EXPECT_EQ(text->toPlainText(), c.text);
        EXPECT_EQ(Fixtures::isBold(*text, QStringLiteral("Bold")), c.bold);
        EXPECT_FALSE(Fixtures::isBold(*text, QStringLiteral("italic")));
        EXPECT_EQ(Fixtures::hasLink(*text), c.link);
        EXPECT_EQ(Fixtures::attachments(*text), c.pictures);
    }
}

TEST_F(PasteSelfCheckTest, BoldIsReadAtTheWordsFirstCharacter)
{
    QTextDocument text;
    QTextCursor cursor(&text);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    cursor.insertText(QStringLiteral("plain "));
    cursor.insertText(QStringLiteral("B"), bold);
    cursor.insertText(QStringLiteral("old and bold"), QTextCharFormat());
    EXPECT_TRUE(Fixtures::isBold(text, QStringLiteral("Bold")));
    EXPECT_FALSE(Fixtures::isBold(text, QStringLiteral("old"))) << "the first occurrence counts";
    EXPECT_FALSE(Fixtures::isBold(text, QStringLiteral("plain")));
    EXPECT_FALSE(Fixtures::isBold(text, QStringLiteral("missing")));
    EXPECT_FALSE(Fixtures::isBold(text, QString()));
}
