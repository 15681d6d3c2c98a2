#include "KavoListFixture.h"

#include "Floating/ListPanels/ListPanel.h"
#include "KavoList/KavoListListView.h"
#include "KavoList/KavoListPanelController.h"

#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

class KavoListListViewTest : public KavoListTest {
protected:
    void SetUp() override
    {
        KavoListTest::SetUp();
        isolate();
        makeModel();
    }
    TextReplacement add(TextReplacement item)
    {
        later(1);
        return kavoList->add(std::move(item));
    }
    TextReplacement addText(const QString& shortcut, const QString& phrase)
    {
        return add(TextReplacement::text(shortcut, phrase, QDateTime()));
    }
    KavoListListView::Actions recordingActions()
    {
        KavoListListView::Actions actions;
        actions.hide = [this] {
            calls << QStringLiteral("hide, %1 key posts").arg(sim.keyEvents->posts.size());
        };
        actions.openSettings = [this] { calls << QStringLiteral("settings"); };
        actions.showUsageHints = [this] { return hints; };
        return actions;
    }
    void settle()
    {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    static QByteArray png()
    {
        QImage image(8, 4, QImage::Format_ARGB32);
        image.fill(Qt::red);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }

    QStringList calls;
    bool hints = true;
};

TEST_F(KavoListListViewTest, AnEmptyStoreShowsTheEmptyStateWithItsDescriptionOnlyWithHints)
{
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on);
        hints = on;
        KavoListListView view(*kavoList, recordingActions());
        EXPECT_TRUE(view.showsEmptyState());
        EXPECT_EQ(view.emptyDescriptionLabel() != nullptr, on);
        EXPECT_EQ(view.header(), nullptr) << "no header and no Open Settings without items";
        EXPECT_EQ(view.countLabel()->text(), QStringLiteral("0 expansions"));
    }
}

TEST_F(KavoListListViewTest, RowsRunOldestFirstAndSayWhatEachItemIs)
{
    addText(QStringLiteral("omw"), QStringLiteral("On my way!"));
    addText(QString(), QStringLiteral("first line\nsecond line"));
    add(TextReplacement::image(QStringLiteral("pic"), png(), KavoListTypes::png, QDateTime()));
    add(TextReplacement::image(QStringLiteral("gif"), QByteArray("GIF89a not really"),
                               KavoListTypes::gif, QDateTime()));
    TextReplacement untyped =
        TextReplacement::image(QStringLiteral("raw"), QByteArray("??"), QString(), QDateTime());
    untyped.imageType.reset();
    add(untyped);

    KavoListListView view(*kavoList, recordingActions());
    const struct {
        QString title, preview;
        bool thumbnail;
    } expected[] = {
        {QStringLiteral("omw"), QStringLiteral("On my way!"), false},
        {QStringLiteral("(no shortcut)"), QStringLiteral("first line second line"), false},
        {QStringLiteral("pic"), QStringLiteral("Image"), true},
        {QStringLiteral("gif"), QStringLiteral("GIF"), false},
        {QStringLiteral("raw"), QStringLiteral("Image"), false},
    };
    ASSERT_EQ(view.rows().size(), std::size(expected));
    for (int i = 0; i < view.rows().size(); ++i) {
        SCOPED_TRACE(i);
        const KavoListRow* row = view.rows()[i];
        EXPECT_EQ(row->titleLabel()->text(), expected[i].title);
        EXPECT_EQ(KavoListRow::preview(row->item()), expected[i].preview);
        EXPECT_EQ(row->thumbnail() != nullptr, expected[i].thumbnail)
            << "a thumbnail only for a picture that decodes";
    }
    EXPECT_EQ(view.countLabel()->text(), QStringLiteral("5 expansions"));
    ASSERT_NE(view.header(), nullptr);
    EXPECT_EQ(view.header()->hint(),
              QStringLiteral("Click a row to paste it, or type its shortcut anywhere."));

    kavoList->remove(kavoList->items().constLast());
    kavoList->remove(kavoList->items().constLast());
    kavoList->remove(kavoList->items().constLast());
    kavoList->remove(kavoList->items().constLast());
    settle();
    EXPECT_EQ(view.countLabel()->text(), QStringLiteral("1 expansion"))
        << "the list follows the store";
}

TEST_F(KavoListListViewTest, QuickAddKeepsWhatWasTypedAndOnlyTakesTwoFilledFields)
{
    const struct {
        QString shortcut, phrase;
        bool submits;
    } cases[] = {
        {QStringLiteral("omw"), QStringLiteral("On my way!"), true},
        {QStringLiteral(" omw "), QStringLiteral("x"), true},
        {QStringLiteral(" \t "), QStringLiteral("x"), false},
        {QStringLiteral("omw"), QStringLiteral("  "), false},
        {QString(), QString(), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KavoListListView::canSubmit(c.shortcut, c.phrase), c.submits)
            << c.shortcut.toStdString();

    addText(QStringLiteral("omw"), QStringLiteral("earlier"));
    KavoListListView view(*kavoList, recordingActions());
    view.show();
    QTest::keyClicks(view.shortcutField(), QStringLiteral("   "));
    QTest::keyClicks(view.phraseField(), QStringLiteral("text"));
    EXPECT_FALSE(view.addButton()->isEnabled());
    QTest::keyClick(view.phraseField(), Qt::Key_Return);
    EXPECT_EQ(kavoList->items().size(), 1) << "Return does nothing while a field is blank";

    view.shortcutField()->setText(QStringLiteral(" omw "));
    EXPECT_TRUE(view.addButton()->isEnabled());
    later(1);
    QTest::keyClick(view.phraseField(), Qt::Key_Return);
    ASSERT_EQ(kavoList->items().size(), 2) << "a shortcut another item has is taken all the same";
    EXPECT_EQ(kavoList->items()[1].shortcut, QStringLiteral(" omw ")) << "stored as typed";
    EXPECT_EQ(kavoList->items()[1].phrase, QStringLiteral("text"));
    EXPECT_TRUE(view.shortcutField()->text().isEmpty());
    EXPECT_TRUE(view.phraseField()->text().isEmpty());
    EXPECT_EQ(view.focusWidget(), view.shortcutField()) << "ready for the next one";
    settle();
    ASSERT_EQ(view.rows().size(), 2);
    EXPECT_EQ(view.rows()[1]->titleLabel()->text(), QStringLiteral(" omw "))
        << "the new item comes in at the bottom";
}

TEST_F(KavoListListViewTest, AClickHidesTheListBeforeItPastesAndSettingsHideFirstToo)
{
    addText(QStringLiteral("omw"), QStringLiteral("On my way!"));
    TextReplacement empty =
        TextReplacement::image(QStringLiteral("x"), QByteArray(), KavoListTypes::png, QDateTime());
    empty.imageData.reset();
    add(empty);
    copyText(QStringLiteral("kept"));
    KavoListListView view(*kavoList, recordingActions());

    view.rows()[0]->click();
    settle();
    runWaits();
    EXPECT_EQ(calls, QStringList{"hide, 0 key posts"});
    ASSERT_EQ(sim.keyEvents->posts.size(), 1) << "one Ctrl+V";
    EXPECT_EQ(sim.pasteboard->general().string(), QStringLiteral("kept"))
        << "the clipboard gets its content back";

    calls.clear();
    view.rows()[1]->click();
    settle();
    runWaits();
    EXPECT_EQ(calls, QStringList{"hide, 1 key posts"}) << "an image without bytes only hides";
    EXPECT_EQ(sim.keyEvents->posts.size(), 1);

    calls.clear();
    view.settingsButton()->click();
    view.closeButton()->click();
    EXPECT_EQ(calls, (QStringList{"hide, 1 key posts", "settings", "hide, 1 key posts"}));
}

TEST_F(KavoListListViewTest, ThePanelOpensAtItsSizeAndTogglesClosed)
{
    auto& controller = KavoListPanelController::shared();
    QObject appModel;
    controller.configure(&appModel);
    controller.makeContent = [this](QObject*) -> QWidget* {
        return new KavoListListView(*kavoList, recordingActions());
    };
    controller.toggleCentered();
    ASSERT_NE(controller.panel(), nullptr);
    EXPECT_TRUE(controller.isShown());
    EXPECT_EQ(controller.panel()->size(), QSize(320, 400));
    EXPECT_EQ(controller.panel()->windowTitle(), QStringLiteral("KavoListPanelController"));
    ListPanel* first = controller.panel();
    controller.toggleCentered();
    EXPECT_FALSE(controller.isShown());
    controller.toggleCentered();
    EXPECT_EQ(controller.panel(), first) << "made once and kept";
    controller.hide();
    EXPECT_FALSE(controller.isShown());
    controller.makeContent = {};
    controller.resetForTesting();
}
