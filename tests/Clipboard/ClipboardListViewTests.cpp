#include "ClipboardFixture.h"

#include "Clipboard/ClipboardListView.h"
#include "Floating/Pieces/ContentPreviewCache.h"
#include "Floating/Pieces/RichTextPreview.h"
#include "Support/WaitFor.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>

namespace {

class ClipboardListViewTest : public ClipboardTest {
protected:
    void SetUp() override
    {
        ClipboardTest::SetUp();
        model = makeModel();
    }
    void TearDown() override
    {
        view.reset();
        model.reset();
        ClipboardTest::TearDown();
    }
    ClipboardListView& makeView()
    {
        ClipboardListView::Actions actions;
        actions.hide = [this] { ++hides; };
        actions.openSettings = [this] { settingsOpenedAfterHide = hides > 0; };
        actions.pasteAtCursor = [this] { ++pastes; };
        actions.showUsageHints = [this] { return hints; };
        view = std::make_unique<ClipboardListView>(*model, std::move(actions));
        return *view;
    }
    void click(QWidget* widget)
    {
        const QPointF at(4, 4);
        QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &release);
    }

    std::unique_ptr<ClipboardModel> model;
    std::unique_ptr<ClipboardListView> view;
    int hides = 0;
    int pastes = 0;
    bool hints = true;
    bool settingsOpenedAfterHide = false;
};

QByteArray pngBytes(const QSize& size, const QColor& colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

TEST_F(ClipboardListViewTest, EmptyStatesFollowTheFilterAndTheUsageHints)
{
    auto& list = makeView();
    EXPECT_EQ(list.emptyTitle()->text(), QStringLiteral("No Clipboard History"));
    EXPECT_EQ(list.emptyDescription()->text(),
              QStringLiteral("Your copies, available on all your devices."));
    EXPECT_EQ(list.countLabel()->text(), QStringLiteral("0 items"));

    model->recordClip(ClipPayload::text(QStringLiteral("unpinned")), false);
    hints = false;
    list.filterButton(ClipFilter::pinned)->click();
    list.refreshNow();
    EXPECT_EQ(model->sidebar(), ClipFilter::pinned);
    EXPECT_EQ(list.emptyTitle()->text(), QStringLiteral("No Pinned Items"));
    EXPECT_EQ(list.emptyDescription(), nullptr);
    EXPECT_EQ(list.countLabel()->text(), QStringLiteral("1 item"));
}

TEST_F(ClipboardListViewTest, RowsShowTheHistoryNewestFirstAndAClickCopiesHidesAndPastes)
{
    model->recordClip(ClipPayload::text(QStringLiteral("older")), false);
    later(5);
    model->recordClip(ClipPayload::text(QStringLiteral("newer")), false);
    auto& list = makeView();
    ASSERT_EQ(list.rows().size(), 2);
    EXPECT_EQ(list.rows()[0]->titleLabel()->text(), QStringLiteral("newer"));

    board().clearContents();
    click(list.rows()[1]);
    EXPECT_EQ(board().string(), QStringLiteral("older"));
    EXPECT_EQ(hides, 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(pastes, 1);

    model->setAutoPasteEnabled(false);
    list.selectForPaste(model->items().first(), true);
    QCoreApplication::processEvents();
    EXPECT_EQ(pastes, 1);
    EXPECT_EQ(hides, 2);

    list.openSettingsEverywhere();
    EXPECT_TRUE(settingsOpenedAfterHide);

    // The pinned filter keeps only pinned items; Clear History keeps them.
    model->items().last()->setStarred(true);
    model->setSidebar(ClipFilter::pinned);
    list.refreshNow();
    ASSERT_EQ(list.rows().size(), 1);
    EXPECT_EQ(list.rows()[0]->item()->text(), QStringLiteral("older"));
    model->clearHistory();
    list.refreshNow();
    EXPECT_EQ(list.countLabel()->text(), QStringLiteral("1 item"));
}

TEST_F(ClipboardListViewTest, RowTitlesAndTheSyncLimit)
{
    auto text = ClipItem::makeText(QString(130, u'a'));
    EXPECT_EQ(ClipRow::title(*text).size(), 121); // 120 characters and the ellipsis
    EXPECT_EQ(ClipRow::title(*ClipItem::makeText(QStringLiteral("  \n "))),
              QStringLiteral("Empty"));
    EXPECT_EQ(ClipRow::title(*ClipItem::makeImage("x")), QStringLiteral("Image"));
    EXPECT_EQ(ClipRow::title(*ClipItem::makeGif("x")), QStringLiteral("GIF"));

    EXPECT_FALSE(ClipRow::isOverSyncLimit(*ClipItem::makeText(QString(1'000'000, u'a')), 1));
    EXPECT_TRUE(ClipRow::isOverSyncLimit(*ClipItem::makeText(QString(1'000'001, u'a')), 1));
}

TEST_F(ClipboardListViewTest, RichItemsAreTitledWithTheirStyledTextOrElseTheirPlainLine)
{
    model->recordClip(ClipPayload::richText("{\\rtf1\\ansi \\b Styled\\b0  title\\par\\par}",
                                            QStringLiteral("Styled title")),
                      false);
    later(1);
    model->recordClip(
        ClipPayload::richText(QByteArray(300, '{') + "\\rtf1 unreadable", QStringLiteral("plain")),
        false);
    later(1);
    model->recordClip(ClipPayload::richText("{\\rtf1\\ansi \\par }", QStringLiteral(" \n")), false);
    auto& list = makeView();
    ASSERT_EQ(list.rows().size(), 3);

    // Only white space: the plain title says "Empty" rather than showing a blank row.
    EXPECT_EQ(list.rows()[0]->richTitle(), nullptr);
    ASSERT_NE(list.rows()[0]->titleLabel(), nullptr);
    EXPECT_EQ(list.rows()[0]->titleLabel()->text(), QStringLiteral("Empty"));

    EXPECT_EQ(list.rows()[1]->richTitle(), nullptr);
    ASSERT_NE(list.rows()[1]->titleLabel(), nullptr);
    EXPECT_EQ(list.rows()[1]->titleLabel()->text(), QStringLiteral("plain"));

    const ClipRow* styled = list.rows()[2];
    EXPECT_EQ(styled->titleLabel(), nullptr);
    ASSERT_NE(styled->richTitle(), nullptr);
    EXPECT_EQ(styled->richTitle()->maxLines(), ClipRow::richTitleLines);
    EXPECT_EQ(styled->accessibleName(), QStringLiteral("Styled title"));
}

TEST_F(ClipboardListViewTest, ALargeRichCopyIsTitledWithItsPlainLineUntilItsStyledTextIsRead)
{
    QByteArray rtf = "{\\rtf1\\ansi{\\colortbl;\\red220\\green0\\blue0;}";
    for (int i = 0; i < 1500; ++i)
        rtf += "\\cf1 word" + QByteArray::number(i) + ' ';
    rtf += '}';
    ASSERT_GT(rtf.size(), ClipRow::readAtOnceBytes);
    model->recordClip(ClipPayload::richText(rtf, QStringLiteral("word0 word1 word2")), false);
    auto& list = makeView();
    list.show();
    ASSERT_EQ(list.rows().size(), 1);
    QPointer<ClipRow> row = list.rows()[0];
    ASSERT_NE(row->titleLabel(), nullptr) << "its plain line at once";
    EXPECT_EQ(row->richTitle(), nullptr);
    EXPECT_EQ(row->titleLabel()->text(), QStringLiteral("word0 word1 word2"));

    ASSERT_TRUE(waitFor([&] { return row && row->richTitle(); }));
    EXPECT_EQ(row->titleLabel(), nullptr);
    EXPECT_EQ(row->richTitle()->maxLines(), ClipRow::richTitleLines);
    EXPECT_TRUE(row->richTitle()->isVisible());
    for (const QLabel* label : row->findChildren<QLabel*>())
        EXPECT_NE(label->text(), QStringLiteral("word0 word1 word2")) << "the plain line went";

    // A row made again is titled with it at once.
    ClipRow again(row->item(), *model, [](const ClipItemPtr&, bool) {});
    EXPECT_NE(again.richTitle(), nullptr);
    EXPECT_EQ(again.titleLabel(), nullptr);
}

TEST_F(ClipboardListViewTest, AHiddenListRebuildsAndDecodesNothingUntilItIsShown)
{
    model->recordClip(ClipPayload::image(pngBytes(QSize(400, 300), Qt::red)), false);
    auto& list = makeView();
    ASSERT_EQ(list.rows().size(), 1);
    ASSERT_NE(list.rows()[0]->thumbnail(), nullptr);
    const int builds = list.rebuilds();
    const qint64 decodes = ContentPreviewCache::thumbnailDecodes();

    later(1);
    model->recordClip(ClipPayload::image(pngBytes(QSize(300, 400), Qt::blue)), false);
    later(1);
    model->recordClip(ClipPayload::text(QStringLiteral("while hidden")), false);
    QCoreApplication::processEvents();
    EXPECT_EQ(list.rebuilds(), builds);
    EXPECT_EQ(ContentPreviewCache::thumbnailDecodes(), decodes);
    EXPECT_EQ(list.rows().size(), 1);

    list.show();
    EXPECT_EQ(list.rebuilds(), builds + 1);
    ASSERT_EQ(list.rows().size(), 3);
    EXPECT_EQ(list.rows()[0]->titleLabel()->text(), QStringLiteral("while hidden"));
    // Only the new picture is decoded; the first comes from the cache.
    EXPECT_EQ(ContentPreviewCache::thumbnailDecodes(), decodes + 1);

    // While shown, changes rebuild on the next turn.
    later(1);
    model->recordClip(ClipPayload::text(QStringLiteral("while shown")), false);
    QCoreApplication::processEvents();
    EXPECT_EQ(list.rebuilds(), builds + 2);
    EXPECT_EQ(ContentPreviewCache::thumbnailDecodes(), decodes + 1);

    list.hide();
    model->clearHistory();
    QCoreApplication::processEvents();
    EXPECT_EQ(list.rebuilds(), builds + 2);
}

TEST_F(ClipboardListViewTest, RowsLookOnlyAtTheStartOfALongText)
{
    const QString huge = QString(ClipText::displayCharacters * 50, u' ') + QStringLiteral("end");
    EXPECT_EQ(ClipRow::shownText(huge).size(), ClipText::displayCharacters + 1);
    // The cut shows even though the start holds nothing but spaces.
    EXPECT_EQ(ClipRow::title(*ClipItem::makeText(huge)), QString(QChar(0x2026)));

    // Lines become one line in the title, so a list of short lines still fills it.
    QString words;
    for (int i = 0; i < 200; ++i)
        words += QStringLiteral("w\n");
    EXPECT_EQ(ClipRow::title(*ClipItem::makeText(words)).size(), ClipRow::titleLimit + 1);
}

TEST_F(ClipboardListViewTest, ACopyNotKeptIsToldInThePanelOnceNowOrWhenItShows)
{
    auto limits = model->storageLimits();
    limits.maxCaptureMB = 5;
    model->setStorageLimits(limits);
    const auto tooLarge = ClipPayload::text(QString(5'000'001, u'x'));

    auto& list = makeView();
    model->recordClip(tooLarge, false);
    EXPECT_TRUE(list.noticeLabel()->isHidden()) << "a hidden panel leaves it for later";
    list.resize(360, 480);
    list.show();
    EXPECT_FALSE(list.noticeLabel()->isHidden());
    EXPECT_EQ(list.noticeLabel()->text(), QStringLiteral("Copy too large to keep"));
    EXPECT_FALSE(model->takeDropNotice()) << "told once";
    EXPECT_TRUE(model->items().isEmpty());

    // While the panel shows, the next drop is told at once.
    list.noticeLabel()->hide();
    model->recordClip(tooLarge, false);
    EXPECT_FALSE(list.noticeLabel()->isHidden());
}
