#include "KavoListFixture.h"

#include "Floating/Panels/FloatingHitRegion.h"

#include "KavoList/FloatingKavoListView.h"
#include "KavoList/KavoItemCard.h"
#include "KavoList/KavoItemList.h"
#include "KavoList/KavoListNewItemEditor.h"
#include "KavoList/NewItemButton.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

class KavoListCardTest : public KavoListTest {
protected:
    void SetUp() override
    {
        KavoListTest::SetUp();
        isolate();
        makeModel();
        FloatingKavoListState::shared().setCategory(KavoListCategory::all);
        FloatingKavoListState::shared().setSearch(QString());
    }
    TextReplacement add(TextReplacement item)
    {
        later(1);
        return kavoList->add(std::move(item));
    }
    TextReplacement text(const QString& shortcut, const QString& phrase,
                         const QString& name = QString())
    {
        TextReplacement item = TextReplacement::text(shortcut, phrase, QDateTime());
        item.name = name;
        return add(item);
    }
    std::unique_ptr<KavoItemCard> card(const TextReplacement& item)
    {
        return std::make_unique<KavoItemCard>(
            item, false, state, *kavoList, [this] { ++pastes; }, [this] { ++deletes; }, 380);
    }
    TextReplacement stored(int index) const { return kavoList->items().at(index); }

    KavoItemCard::State state;
    int pastes = 0;
    int deletes = 0;
};

TEST_F(KavoListCardTest, TheNameLinePreviewAndLabelFollowTheItem)
{
    const struct {
        const char* what;
        QString shortcut, phrase, name;
        QString nameLine;
        bool preview;
        QString label;
    } cases[] = {
        {"one line, no name", "omw", "On my way!", "", "On my way!", false,
         "On my way!, shortcut omw"},
        {"two lines", "", "\nfirst\nsecond", "", "first", true, "first"},
        {"named", "", "the phrase", "Name", "Name", true, "Name"},
        {"name equals phrase", "", "same", "same", "same", false, "same"},
        {"nothing at all", "", "", "", "Untitled", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto item = text(c.shortcut, c.phrase, c.name);
        auto shown = card(item);
        EXPECT_EQ(shown->nameLabel()->text(), c.nameLine);
        EXPECT_EQ(shown->preview() != nullptr, c.preview);
        EXPECT_EQ(shown->accessibleName(), c.label);
    }
    const auto chip = card(stored(0));
    EXPECT_EQ(chip->shortcutButton()->text(), QStringLiteral("omw"));
    EXPECT_EQ(chip->shortcutButton()->toolTip(),
              QStringLiteral("Typing omw expands into this. Click to edit."));
    EXPECT_EQ(card(stored(1))->shortcutButton()->text(), QStringLiteral("Add Shortcut"));
}

TEST_F(KavoListCardTest, RenamingTrimsStoresAndGivesAPictureItsCaption)
{
    const auto item = text(QString(), QStringLiteral("On my way!"));
    auto shown = card(item);
    shown->startRename();
    EXPECT_EQ(shown->nameField()->text(), QStringLiteral("On my way!"))
        << "an unnamed item starts from what its name line says";
    later(5);
    shown->nameField()->setText(QStringLiteral("  Going \n"));
    emit shown->nameField()->textEdited(shown->nameField()->text());
    QTest::keyClick(shown->nameField(), Qt::Key_Return);
    EXPECT_EQ(stored(0).name, QStringLiteral("Going"));
    EXPECT_EQ(stored(0).updatedAt, sim.clock->now()) << "a user edit wins over older copies";
    EXPECT_FALSE(shown->state().renaming);

    shown->startRename();
    shown->nameField()->setText(QStringLiteral("not kept"));
    emit shown->nameField()->textEdited(shown->nameField()->text());
    QTest::keyClick(shown->nameField(), Qt::Key_Escape);
    EXPECT_EQ(stored(0).name, QStringLiteral("Going")) << "Escape saves nothing";
    shown->startRename();
    EXPECT_EQ(shown->nameField()->text(), QStringLiteral("Going")) << "filled from the item again";

    const auto picture =
        add(TextReplacement::image({}, QByteArray("GIF89a"), KavoListTypes::gif, QDateTime()));
    state = {};
    auto pictureCard = card(picture);
    pictureCard->startRename();
    pictureCard->nameField()->setText(QStringLiteral("Party"));
    emit pictureCard->nameField()->textEdited(QStringLiteral("Party"));
    pictureCard->commitName();
    EXPECT_EQ(stored(1).name, QStringLiteral("Party"));
    EXPECT_EQ(stored(1).phrase, QStringLiteral("Party"));
    pictureCard->startRename();
    pictureCard->nameField()->setText(QStringLiteral("   "));
    emit pictureCard->nameField()->textEdited(QStringLiteral("   "));
    pictureCard->commitName();
    EXPECT_EQ(stored(1).name, QString());
    EXPECT_EQ(pictureCard->nameLabel()->text(), QStringLiteral("GIF")) << "blank falls back";
}

TEST_F(KavoListCardTest, AShortcutIsTrimmedStoredEvenWhenSharedAndOnlyWarned)
{
    text(QStringLiteral("OMW"), QStringLiteral("other"));
    const auto item = text(QStringLiteral("mine"), QStringLiteral("On my way!"));
    auto shown = card(item);
    shown->startShortcut();
    EXPECT_EQ(shown->shortcutField()->text(), QStringLiteral("mine"));
    EXPECT_TRUE(shown->conflictLabel()->isHidden()) << "its own shortcut is no conflict";
    shown->shortcutField()->clear();
    QTest::keyClicks(shown->shortcutField(), QStringLiteral(" omw "));
    EXPECT_FALSE(shown->conflictLabel()->isHidden()) << "another item has it, apart from case";
    QTest::keyClick(shown->shortcutField(), Qt::Key_Return);
    EXPECT_EQ(stored(1).shortcut, QStringLiteral("omw")) << "stored all the same, trimmed";

    shown->startShortcut();
    shown->shortcutField()->clear();
    emit shown->shortcutField()->textEdited(QString());
    shown->commitShortcut();
    EXPECT_TRUE(stored(1).shortcut.isEmpty()) << "an empty field removes the shortcut";
}

TEST_F(KavoListCardTest, AClickPastesUnlessEditingAndTheMenuStillDoes)
{
    const auto item = text(QString(), QStringLiteral("On my way!"));
    auto shown = card(item);
    EXPECT_EQ(shown->menuTitles(), (QStringList{"Paste", "Rename", "Add Shortcut", "", "Delete"}));
    QTest::mouseClick(shown.get(), Qt::LeftButton, {}, QPoint(5, 5));
    QCoreApplication::processEvents();
    EXPECT_EQ(pastes, 1);
    shown->startRename();
    QTest::mouseClick(shown.get(), Qt::LeftButton, {}, QPoint(5, 5));
    QCoreApplication::processEvents();
    EXPECT_EQ(pastes, 1) << "no paste while renaming";
    shown->runMenuEntry(QStringLiteral("Paste"));
    EXPECT_EQ(pastes, 2);
    shown->runMenuEntry(QStringLiteral("Delete"));
    EXPECT_EQ(deletes, 1);
    EXPECT_EQ(card(text(QStringLiteral("x"), QStringLiteral("y")))->menuTitles()[2],
              QStringLiteral("Edit Shortcut"));
}

TEST_F(KavoListCardTest, TheListLimitFollowsTheScreenAndScrollsFromSixCards)
{
    const struct {
        std::optional<double> visible;
        double limit;
    } limits[] = {{300, 260}, {1000, 620}, {1200, 640}, {std::nullopt, 558}};
    for (const auto& c : limits)
        EXPECT_DOUBLE_EQ(KavoItemList::heightLimit(c.visible), c.limit);

    for (int i = 0; i < 6; ++i)
        text(QStringLiteral("s%1").arg(i), QStringLiteral("p"));
    KavoItemList::States states;
    const auto noop = [](const TextReplacement&) {};
    QList<TextReplacement> five = kavoList->items().mid(0, 5);
    KavoItemList small(five, std::nullopt, states, *kavoList, noop, noop, 380);
    EXPECT_FALSE(small.scrolls()) << "five short cards stand as a plain stack";
    KavoItemList six(kavoList->items(), std::nullopt, states, *kavoList, noop, noop, 380);
    ASSERT_TRUE(six.scrolls());
    EXPECT_EQ(six.scrollArea()->height(), qRound(six.limit())) << "exactly H tall";
}

TEST_F(KavoListCardTest, ALongListMakesCardsAsTheyComeIntoReachAndKeepsThemInPlace)
{
    QList<TextReplacement> items;
    for (int i = 0; i < 2000; ++i)
        items << TextReplacement::text(QStringLiteral("s%1").arg(i),
                                       QStringLiteral("phrase %1").arg(i), QDateTime());
    KavoItemList::States states;
    const auto noop = [](const TextReplacement&) {};
    KavoItemList list(items, std::nullopt, states, *kavoList, noop, noop, 380);
    list.show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(list.scrolls());
    EXPECT_EQ(list.itemCount(), 2000);
    const qsizetype first = list.cards().size();
    EXPECT_GT(first, 0);
    EXPECT_LT(first, 100) << "about two boxes of cards, not one per snippet";
    EXPECT_EQ(qsizetype(states.size()), first) << "edit states only for cards that exist";

    const auto stackedInOrder = [&list] {
        for (qsizetype i = 1; i < list.cards().size(); ++i) {
            const QRect above = list.cards()[i - 1]->geometry();
            if (list.cards()[i]->y() != above.bottom() + 1 + KavoItemList::spacing)
                return false;
        }
        return true;
    };
    EXPECT_TRUE(stackedInOrder());

    // The scroll coming near the last card made brings the next ones.
    QScrollBar* bar = list.scrollArea()->verticalScrollBar();
    bar->setValue(bar->maximum());
    QCoreApplication::processEvents();
    EXPECT_GT(list.cards().size(), first);
    EXPECT_TRUE(stackedInOrder());

    // A selection far below is made and scrolled into view.
    list.setSelected(700);
    ASSERT_GT(list.cards().size(), 700);
    EXPECT_TRUE(list.cards()[700]->isSelected());
    EXPECT_TRUE(QTest::qWaitFor([&] {
        const QRect card = list.cards()[700]->geometry();
        return card.top() >= bar->value() &&
               card.bottom() < bar->value() + list.scrollArea()->viewport()->height();
    }));
    EXPECT_TRUE(FloatingTestFrames::frame(QStringLiteral("kavolist.card.700")).has_value());

    // A card that grows moves the ones below it.
    KavoItemCard* grown = list.cards()[3];
    const int below = list.cards()[4]->y();
    grown->setMinimumHeight(grown->height() + 40);
    EXPECT_TRUE(QTest::qWaitFor([&] { return list.cards()[4]->y() == below + 40; }));
    EXPECT_TRUE(stackedInOrder());
}

TEST_F(KavoListCardTest, TheNewItemButtonOpensAnEmptyEditorOnceAndSavingStoresTheDraft)
{
    FloatingKavoListView view(*kavoList, FloatingKavoListState::shared(), {});
    view.newItemButton()->click();
    ASSERT_TRUE(view.draft().isOpen());
    ASSERT_NE(view.editor(), nullptr);
    EXPECT_TRUE(view.newItemButton()->looksActive()) << "active while the editor is open";
    KavoListNewItemEditor* editor = view.editor();
    view.newItemButton()->click();
    EXPECT_EQ(view.editor(), editor) << "a second press changes nothing";

    view.draft().take(ClipPayload::text(QStringLiteral("Hello")));
    view.draft().setShortcut(QStringLiteral(" hi "));
    later(3);
    view.saveNewItem();
    ASSERT_EQ(kavoList->items().size(), 1);
    EXPECT_EQ(kavoList->items()[0].phrase, QStringLiteral("Hello"));
    EXPECT_EQ(kavoList->items()[0].shortcut, QStringLiteral("hi"));
    EXPECT_EQ(kavoList->items()[0].createdAt, sim.clock->now());
    EXPECT_FALSE(view.draft().isOpen());
    EXPECT_EQ(view.toast(), QStringLiteral("Saved"));
}
