#include "ClipboardFixture.h"

#include "Clipboard/ClipboardListView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>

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
