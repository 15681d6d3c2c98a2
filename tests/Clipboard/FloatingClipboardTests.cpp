#include "ClipboardFixture.h"

#include "Clipboard/ClipCards.h"
#include "Clipboard/FloatingClipboardState.h"
#include "Clipboard/FloatingClipboardView.h"
#include "Clipboard/FloatingCollectionsView.h"
#include "Floating/Panels/FloatingEnvironment.h"
#include "Floating/Panels/FloatingHitRegion.h"
#include "Floating/Pieces/CardButton.h"
#include "Floating/Pieces/CollectionTabs.h"
#include "Floating/Pieces/ContentPreviewCache.h"
#include "Floating/Pieces/FloatingSearchField.h"
#include "Platform/Symbols.h"
#include "Support/WaitFor.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>

namespace {

QByteArray pngBytes()
{
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A one-pixel GIF.
QByteArray gifBytes()
{
    return QByteArray::fromBase64("R0lGODlhAQABAIAAAP///wAAACwAAAAAAQABAAACAkQBADs=");
}

class FloatingClipboardTest : public ClipboardTest {
protected:
    void SetUp() override
    {
        ClipboardTest::SetUp();
        FloatingTestFrames::resetForTesting();
        state = new FloatingClipboardState;
        model = makeModel();
    }
    void TearDown() override
    {
        view.reset();
        delete state;
        model.reset();
        ClipboardTest::TearDown();
    }
    // Inserts items oldest first, one minute apart, so that the last one is the newest.
    void insert(const QList<ClipItemPtr>& items)
    {
        for (const ClipItemPtr& item : items) {
            later(60);
            item->setCreatedAt(sim.clock->nowValue);
            model->container().insert(item);
        }
    }
    FloatingClipboardView& makeView(FloatingClipboardServices services = {})
    {
        view = std::make_unique<FloatingClipboardView>(*model, *state, std::move(services));
        view->show();
        settle();
        return *view;
    }
    void settle()
    {
        QCoreApplication::processEvents();
        if (view)
            view->refreshNow();
        // Widgets added to a shown layout appear on a later turn.
        QCoreApplication::processEvents();
    }
    QStringList shownTexts() const
    {
        QStringList texts;
        for (const ClipItemPtr& item : view->shown())
            texts.append(item->text());
        return texts;
    }

    FloatingClipboardState* state = nullptr;
    std::unique_ptr<ClipboardModel> model;
    std::unique_ptr<FloatingClipboardView> view;
};

} // namespace

// Each kind's mark on a card is one of the shared symbols: a name the set lacks would show a
// missing-glyph square.
TEST(ClipCardTextsRules, EveryKindIsMarkedWithASharedSymbol)
{
    const QStringList known = Platform::Symbols::knownSymbols();
    for (const ClipKind kind :
         {ClipKind::text, ClipKind::richText, ClipKind::image, ClipKind::gif}) {
        const QString symbol = ClipCardTexts::kindSymbol(kind);
        SCOPED_TRACE(symbol.toStdString());
        EXPECT_TRUE(known.contains(symbol));
    }
}

TEST_F(FloatingClipboardTest, FiltersByCategoryAndTrimmedSearchAndCountsTheWholeHistory)
{
    insert({ClipItem::makeText(QStringLiteral("Plain Apple")),
            ClipItem::makeRichText("{\\rtf1 apple pie}", QStringLiteral("apple pie")),
            ClipItem::makeImage(pngBytes()), ClipItem::makeGif(gifBytes())});
    const QList<ClipItemPtr>& items = model->items();

    const auto counts = FloatingClipboardView::counts(items);
    EXPECT_EQ(counts.value(KavoListCategory::all), 4);
    EXPECT_EQ(counts.value(KavoListCategory::text), 2);
    EXPECT_EQ(counts.value(KavoListCategory::images), 1);
    EXPECT_EQ(counts.value(KavoListCategory::gifs), 1);
    EXPECT_FALSE(FloatingClipboardView::counts({}).contains(KavoListCategory::text));

    struct Case {
        const char* name;
        KavoListCategory category;
        QString search;
        QStringList texts; // newest first
    };
    const Case cases[] = {
        {"everything", KavoListCategory::all, "", {"", "", "apple pie", "Plain Apple"}},
        {"rich text counts as text", KavoListCategory::text, "", {"apple pie", "Plain Apple"}},
        {"only images", KavoListCategory::images, "", {""}},
        {"trimmed, any case", KavoListCategory::all, "  APPLE\t", {"apple pie", "Plain Apple"}},
        {"blanks filter nothing",
         KavoListCategory::all,
         "   ",
         {"", "", "apple pie", "Plain Apple"}},
        {"search within the category", KavoListCategory::text, "pie", {"apple pie"}},
        {"only the text is searched", KavoListCategory::images, "apple", {}},
        {"no match", KavoListCategory::all, "pear", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList texts;
        for (const ClipItemPtr& item : FloatingClipboardView::filtered(items, c.category, c.search))
            texts.append(item->text());
        EXPECT_EQ(texts, c.texts);
    }
}

TEST(FloatingClipboardRules, SelectionStepsTextsAndHeightCaps)
{
    struct Move {
        std::optional<int> from;
        int step, count;
        std::optional<int> to;
    };
    const Move moves[] = {
        {std::nullopt, +1, 3, 0},
        {std::nullopt, -1, 3, 0},
        {2, +1, 3, 2},
        {0, -1, 3, 0},
        {1, +1, 3, 2},
        {std::nullopt, +1, 0, std::nullopt},
    };
    for (const Move& m : moves)
        EXPECT_EQ(CollectionSelection::move(m.from, m.step, m.count), m.to);

    EXPECT_EQ(FloatingClipboardView::searchPrompt(KavoListCategory::all),
              QStringLiteral("Search clipboard history"));
    EXPECT_EQ(FloatingClipboardView::searchPrompt(KavoListCategory::text),
              QStringLiteral("Search text"));
    EXPECT_EQ(FloatingClipboardView::searchPrompt(KavoListCategory::gifs),
              QStringLiteral("Search gifs"));
    EXPECT_EQ(FloatingClipboardView::footerText(0, ClipboardHistoryLimit::fifty),
              QString::fromUtf8("0 items · keeps 50"));
    EXPECT_EQ(FloatingClipboardView::footerText(1, ClipboardHistoryLimit::ten),
              QString::fromUtf8("1 item · keeps 10"));

    EXPECT_DOUBLE_EQ(ClipList::heightCap(300), 260);
    EXPECT_DOUBLE_EQ(ClipList::heightCap(900), 558);
    EXPECT_DOUBLE_EQ(ClipList::heightCap(1200), 640);
    EXPECT_DOUBLE_EQ(ClipList::heightCap(std::nullopt), 558);

    const QDateTime now = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);
    struct Age {
        qint64 seconds;
        const char* text;
    };
    const Age ages[] = {{0, "now"},
                        {59, "now"},
                        {60, "1 minute ago"},
                        {7200, "2 hours ago"},
                        {86400, "yesterday"},
                        {3 * 86400, "3 days ago"},
                        {8 * 86400, "last week"},
                        {400 * 86400, "last year"}};
    for (const Age& a : ages)
        EXPECT_EQ(ClipCardTexts::relativeDate(now.addSecs(-a.seconds), now),
                  QString::fromLatin1(a.text));
}

TEST_F(FloatingClipboardTest, ShowsCardsNewestFirstWithTheirTestFramesAndTheEmptyTexts)
{
    auto& shown = makeView();
    EXPECT_EQ(shown.emptyLabel()->text(), QStringLiteral("Nothing copied yet."));
    EXPECT_EQ(shown.footerLabel()->text(), QString::fromUtf8("0 items · keeps 50"));
    EXPECT_TRUE(FloatingTestFrames::frame(QStringLiteral("clipboard.composition")));
    EXPECT_TRUE(FloatingTestFrames::frame(QStringLiteral("clipboard.category.all")));

    insert({ClipItem::makeText(QStringLiteral("one")), ClipItem::makeText(QStringLiteral("two")),
            ClipItem::makeText(QStringLiteral("three"))});
    settle();
    ASSERT_NE(shown.list(), nullptr);
    ASSERT_EQ(shown.list()->cards().size(), 3);
    EXPECT_EQ(shown.list()->cards()[0]->item()->text(), QStringLiteral("three"));
    EXPECT_FALSE(shown.list()->scrolls());
    const auto top = FloatingTestFrames::frame(QStringLiteral("clipboard.card.0"));
    const auto bottom = FloatingTestFrames::frame(QStringLiteral("clipboard.card.2"));
    ASSERT_TRUE(top && bottom);
    EXPECT_LT(top->bottom(), bottom->top());
    EXPECT_EQ(shown.footerLabel()->text(), QString::fromUtf8("3 items · keeps 50"));

    // Every card not in focus records its save button under its item's uuid.
    const QString uuid = ClipCardTexts::uuidString(shown.list()->cards()[1]->item()->uuid());
    EXPECT_EQ(uuid.size(), 36);
    EXPECT_TRUE(FloatingTestFrames::frame(QStringLiteral("clipboard.save.") + uuid));
    EXPECT_FALSE(FloatingTestFrames::frame(QStringLiteral("clipboard.save.focused")));

    state->setSearch(QStringLiteral("pear"));
    settle();
    EXPECT_EQ(shown.emptyLabel()->text(), QStringLiteral("No matches."));
    EXPECT_EQ(shown.footerLabel()->text(), QString::fromUtf8("3 items · keeps 50"));
    EXPECT_EQ(shown.capsules()->counts().value(KavoListCategory::all), 3);
}

TEST_F(FloatingClipboardTest, SevenItemsAlwaysScroll)
{
    QList<ClipItemPtr> items;
    for (int i = 0; i < 7; ++i)
        items.append(ClipItem::makeText(QString::number(i)));
    insert(items);
    auto& shown = makeView();
    ASSERT_NE(shown.list(), nullptr);
    EXPECT_TRUE(shown.list()->scrolls());
    EXPECT_EQ(shown.list()->height(), int(ClipList::heightCap(876)));
}

TEST_F(FloatingClipboardTest, ALongHistoryBuildsItsCardsAsTheScrollNearsThem)
{
    QList<ClipItemPtr> items;
    for (int i = 0; i < 100; ++i)
        items.append(ClipItem::makeText(QStringLiteral("copy %1").arg(i)));
    insert(items);
    auto& shown = makeView();
    ClipList* list = shown.list();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->scrolls());
    EXPECT_EQ(list->itemCount(), 100);
    const qsizetype first = list->cards().size();
    EXPECT_LT(first, 100);
    int height = 0;
    for (const ClipCard* card : list->cards())
        height += card->sizeHint().height();
    EXPECT_GE(height, list->cap()) << "enough to fill the list";

    QScrollBar* bar = list->scrollArea()->verticalScrollBar();
    for (int turn = 0; turn < 100 && list->cards().size() < 100; ++turn) {
        bar->setValue(bar->maximum());
    }
    ASSERT_EQ(list->cards().size(), 100);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(list->cards()[i]->item(), shown.shown()[i]) << i;
    EXPECT_TRUE(FloatingTestFrames::frame(QStringLiteral("clipboard.card.99")));

    // A selection far down builds the cards through it.
    QLineEdit* edit = shown.searchField()->lineEdit();
    for (int i = 0; i <= 60; ++i) {
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QApplication::sendEvent(edit, &down);
    }
    settle();
    ASSERT_EQ(shown.selected(), 60);
    ASSERT_GT(shown.list()->cards().size(), 60);
    EXPECT_LT(shown.list()->cards().size(), 100);
    EXPECT_TRUE(shown.list()->cards()[60]->isSelected());
}

// The height of the cards from the first one's bottom to the last one's.
int heightBelowFirst(const ClipList& list)
{
    if (list.cards().isEmpty())
        return 0;
    return list.cards().last()->geometry().bottom() - list.cards().first()->geometry().bottom();
}

TEST_F(FloatingClipboardTest, AKeyShowsWhatFitsAtOnceAndTheCardsToScrollIntoOnLaterTurns)
{
    QList<ClipItemPtr> items;
    for (int i = 0; i < 120; ++i)
        items.append(ClipItem::makeText(
            (i % 2 ? QStringLiteral("pear %1") : QStringLiteral("apple %1")).arg(i)));
    insert(items);
    auto& shown = makeView();
    ClipList* list = shown.list();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->scrolls());
    // Once the keys pause, the cards to scroll into come in.
    const auto builtAhead = [&] {
        QElapsedTimer waited;
        waited.start();
        while (heightBelowFirst(*list) < 2 * list->cap() && waited.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        return heightBelowFirst(*list) >= 2 * list->cap();
    };
    EXPECT_TRUE(builtAhead()) << "a list height to scroll into";

    // Half of the pears have no card yet: the key shows a full list at once, and the rest of
    // the cards come only on later turns.
    state->setSearch(QStringLiteral("pear"));
    shown.refreshNow();
    const QScrollBar* bar = list->scrollArea()->verticalScrollBar();
    const int range = bar->maximum();
    int height = 0;
    for (const ClipCard* card : list->cards())
        height += card->height();
    EXPECT_GE(height, list->cap()) << "the list is filled in the key's own frame";
    EXPECT_LT(heightBelowFirst(*list), 2 * list->cap());
    QCoreApplication::processEvents();
    EXPECT_LT(heightBelowFirst(*list), 2 * list->cap()) << "not while keys may follow";
    EXPECT_TRUE(builtAhead());
    // The scroll bar told the list's length in the key's own frame: the cards that came after
    // it did not move it.
    EXPECT_EQ(bar->maximum(), range);
    EXPECT_GT(range, int(list->cap()));
    for (int i = 0; i < list->cards().size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(list->cards()[i]->item(), shown.shown()[i]);
        EXPECT_TRUE(list->cards()[i]->isVisible());
        EXPECT_TRUE(
            FloatingTestFrames::frame(QStringLiteral("clipboard.card.") + QString::number(i)));
        if (i > 0) {
            EXPECT_GT(list->cards()[i]->y(), list->cards()[i - 1]->geometry().bottom());
        }
    }

    // Back to the whole history: every card it needs is kept, so all of them come at once.
    const int made = list->cardsMade();
    state->setSearch(QString());
    shown.refreshNow();
    EXPECT_GE(heightBelowFirst(*list), 2 * list->cap());
    EXPECT_EQ(list->cardsMade(), made);
}

// Counts the paints asked of the clipboard's cards for a later turn.
class LaterPaints : public QObject {
public:
    int count = 0;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::UpdateLater && watched->isWidgetType()) {
            for (auto* w = static_cast<QWidget*>(watched); w; w = w->parentWidget()) {
                if (qobject_cast<ClipCard*>(w)) {
                    ++count;
                    break;
                }
            }
        }
        return false;
    }
};

TEST_F(FloatingClipboardTest, AKeyPaintsItsNewCardsInItsOwnFrame)
{
    // More items than the first cards hold: each search shows cards not shown before, some
    // made anew and some kept from another search.
    QList<ClipItemPtr> items;
    for (int i = 0; i < 60; ++i)
        items.append(ClipItem::makeText(
            (i % 3 ? QStringLiteral("pear %1") : QStringLiteral("apple %1")).arg(i)));
    insert(items);
    auto& shown = makeView();
    ClipList* list = shown.list();
    ASSERT_NE(list, nullptr);
    LaterPaints later;
    qApp->installEventFilter(&later);
    for (const QString& search :
         {QStringLiteral("apple"), QStringLiteral("pear"), QStringLiteral("apple 1"), QString()}) {
        SCOPED_TRACE(search.toStdString());
        const int made = list->cardsMade();
        state->setSearch(search);
        shown.refreshNow();
        ASSERT_FALSE(list->cards().isEmpty());
        later.count = 0;
        QCoreApplication::processEvents();
        // A paint on a later turn shows the key's picture a second time, a frame late.
        EXPECT_EQ(later.count, 0) << list->cardsMade() - made << " cards made";
    }
    qApp->removeEventFilter(&later);
}

TEST_F(FloatingClipboardTest, ASearchAndSelectionStepsKeepTheCardsAndReadNoClipboard)
{
    QList<ClipItemPtr> items;
    for (int i = 0; i < 10; ++i)
        items.append(ClipItem::makeText(
            (i % 2 ? QStringLiteral("pear %1") : QStringLiteral("apple %1")).arg(i)));
    insert(items);
    int labelReads = 0;
    FloatingClipboardServices services;
    services.quickPasteLabels = [&labelReads](const QList<ClipItemPtr>& all) {
        ++labelReads;
        QHash<QUuid, QuickPasteLabel> labels;
        labels.insert(all[0]->uuid(), QuickPasteLabel::commandV());
        return labels;
    };
    auto& shown = makeView(services);
    ClipList* list = shown.list();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->cards().size(), 10);
    const QList<ClipCard*> all = list->cards();
    const int made = list->cardsMade();
    const int reads = labelReads;
    EXPECT_GE(reads, 1) << "the clipboard is read when the window opens";

    // Narrowing and widening again show the cards made before, each in its place.
    for (const QString& search : {QStringLiteral("pear"), QStringLiteral("pear 7"), QString()}) {
        SCOPED_TRACE(search.toStdString());
        state->setSearch(search);
        settle();
        ASSERT_EQ(shown.list(), list);
        ASSERT_EQ(list->cards().size(), shown.shown().size());
        for (int i = 0; i < list->cards().size(); ++i) {
            ClipCard* card = list->cards()[i];
            EXPECT_EQ(card->item(), shown.shown()[i]);
            EXPECT_TRUE(all.contains(card));
            EXPECT_TRUE(card->isVisible());
            // Each card's frame is recorded under its new place, the places top to bottom.
            const auto frame =
                FloatingTestFrames::frame(QStringLiteral("clipboard.card.") + QString::number(i));
            ASSERT_TRUE(frame);
            if (i + 1 < list->cards().size()) {
                const auto next = FloatingTestFrames::frame(QStringLiteral("clipboard.card.") +
                                                            QString::number(i + 1));
                ASSERT_TRUE(next);
                EXPECT_LT(frame->bottom(), next->top());
            }
        }
        for (ClipCard* card : all)
            EXPECT_EQ(card->isVisible(), list->cards().contains(card));
        // The newest card keeps its label however often it comes back.
        EXPECT_TRUE(all[0]->quickPaste());
        EXPECT_EQ(list->cardsMade(), made);
        EXPECT_EQ(labelReads, reads) << "a key reads no clipboard";
    }
    EXPECT_FALSE(FloatingTestFrames::frame(QStringLiteral("clipboard.card.10")));

    // Up and Down restyle the card left and the card reached, and nothing is made anew.
    QLineEdit* edit = shown.searchField()->lineEdit();
    for (int step = 1; step <= 3; ++step) {
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QApplication::sendEvent(edit, &down);
        for (int i = 0; i < all.size(); ++i)
            EXPECT_EQ(list->cards()[i]->isSelected(), i == step - 1) << step << " " << i;
    }
    EXPECT_EQ(list->cards(), all);
    EXPECT_EQ(list->cardsMade(), made);
    EXPECT_EQ(labelReads, reads);

    // A new copy and a new opening label the cards anew.
    insert({ClipItem::makeText(QStringLiteral("quince"))});
    settle();
    EXPECT_GT(labelReads, reads);
    ASSERT_TRUE(list->cards()[0]->quickPaste());
    EXPECT_FALSE(list->cards()[1]->quickPaste()) << "the label left the card below";
    const int afterCopy = labelReads;
    shown.hide();
    shown.show();
    settle();
    EXPECT_EQ(labelReads, afterCopy + 1);
}

TEST_F(FloatingClipboardTest, ACardWhoseItemNoSearchShowsShowsAnotherOneWhole)
{
    // Newest first: ten alphas, then ten betas, then ten gammas, every other one rich text.
    QList<ClipItemPtr> items;
    for (const char* word : {"gamma", "beta", "alpha"}) {
        for (int i = 0; i < 10; ++i) {
            const QString text = QStringLiteral("%1 %2").arg(word).arg(i);
            items.append(
                word[0] == 'g' && i % 2
                    ? ClipItem::makeRichText("{\\rtf1\\ansi {\\b " + text.toUtf8() + "}}", text)
                    : ClipItem::makeText(text));
        }
    }
    insert(items);
    auto& shown = makeView();
    ClipList* list = shown.list();
    ASSERT_NE(list, nullptr);
    state->setSearch(QStringLiteral("beta"));
    settle();
    const QList<ClipCard*> betas = list->cards();
    const int made = list->cardsMade();

    // The alphas' cards are no search's now, nor the one before: the gammas get them.
    state->setSearch(QStringLiteral("gamma"));
    settle();
    EXPECT_EQ(list->cardsMade(), made);
    ASSERT_FALSE(list->cards().isEmpty());
    for (int i = 0; i < list->cards().size(); ++i) {
        SCOPED_TRACE(i);
        ClipCard* card = list->cards()[i];
        EXPECT_FALSE(betas.contains(card));
        EXPECT_EQ(card->item(), shown.shown()[i]);
        // A card made for text shows a rich text's preview, and the other way round.
        ASSERT_NE(card->content(), nullptr);
        if (card->item()->kind() == ClipKind::richText) {
            EXPECT_STREQ(card->content()->metaObject()->className(), "RichTextPreview");
        } else {
            const auto* label = qobject_cast<QLabel*>(card->content());
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->text(), card->item()->text());
        }
        EXPECT_EQ(card->layout()->indexOf(card->content()), 0);
        EXPECT_EQ(card->accessibleLabel(), card->item()->text());
        EXPECT_TRUE(FloatingTestFrames::frame(QStringLiteral("clipboard.save.") +
                                              ClipCardTexts::uuidString(card->item()->uuid())));
    }
    ClipCard* first = list->cards().first();
    const ClipItemPtr top = first->item();

    // The search before keeps its cards.
    state->setSearch(QStringLiteral("beta"));
    settle();
    EXPECT_EQ(list->cards(), betas);

    // A card's buttons act on the item it shows now.
    state->setSearch(QStringLiteral("gamma"));
    settle();
    ASSERT_EQ(list->cards().first(), first);
    first->deleteButton()->click();
    settle();
    EXPECT_FALSE(model->items().contains(top));
    EXPECT_EQ(model->items().size(), 29);
}

TEST_F(FloatingClipboardTest, ARichCardShowingAnotherRichItemLooksLikeACardMadeForIt)
{
    // Oldest first: rich gammas long enough to wrap, more plain betas than the window opens
    // with cards for, short rich alphas.
    QList<ClipItemPtr> items;
    for (const char* word : {"gamma", "beta", "alpha"}) {
        for (int i = 0; i < (word[0] == 'b' ? 30 : 4); ++i) {
            QString text = QStringLiteral("%1 %2").arg(word).arg(i);
            if (word[0] == 'g')
                text += QStringLiteral(" and a good deal more to say").repeated(i + 1);
            items.append(word[0] == 'b' ? ClipItem::makeText(text)
                                        : ClipItem::makeRichText(
                                              "{\\rtf1\\ansi {\\b " + text.toUtf8() + "}}", text));
        }
    }
    insert(items);
    auto& shown = makeView();
    ClipList* list = shown.list();
    ASSERT_NE(list, nullptr);
    state->setSearch(QStringLiteral("alpha"));
    settle();
    state->setSearch(QStringLiteral("beta"));
    settle();
    const int made = list->cardsMade();
    // The alphas' previews now show the gammas.
    state->setSearch(QStringLiteral("gamma"));
    settle();
    EXPECT_EQ(list->cardsMade(), made);
    ASSERT_EQ(list->cards().size(), 4);
    ClipActions none{[](const ClipItemPtr&, bool) {}, [](const ClipItemPtr&) {},
                     [](const ClipItemPtr&) {}};
    for (ClipCard* card : list->cards()) {
        SCOPED_TRACE(card->item()->text().toStdString());
        ASSERT_NE(card->content(), nullptr);
        EXPECT_STREQ(card->content()->metaObject()->className(), "RichTextPreview");
        ClipCard fresh(card->item(), std::nullopt, false, none, card->parentWidget());
        fresh.setGeometry(card->geometry());
        fresh.show();
        QCoreApplication::processEvents();
        EXPECT_EQ(card->heightForWidth(card->width()), fresh.heightForWidth(card->width()));
        EXPECT_EQ(card->grab().toImage(), fresh.grab().toImage());
    }
}

TEST_F(FloatingClipboardTest, ATypedSearchShowsWhatAFreshSearchFindsAsTheHistoryChanges)
{
    // Keys that narrow look only through what the last key found; a history that changes in
    // between, a widening key or another kind must not leave an item out or in.
    QList<ClipItemPtr> items;
    for (int i = 0; i < 40; ++i)
        items.append(ClipItem::makeText(QStringLiteral("Notes %1 for the week").arg(i)));
    insert(items);
    auto& shown = makeView();
    struct Step {
        const char* search;
        KavoListCategory category;
        const char* copied; // a copy that arrives just before the key, or none
    };
    const Step steps[] = {
        {"n", KavoListCategory::all, nullptr},
        {"no", KavoListCategory::all, nullptr},
        {"not", KavoListCategory::all, "NOTABLE 99"},
        {"note", KavoListCategory::all, "notebook"},
        {"notes 1", KavoListCategory::all, nullptr},
        {"notes 12", KavoListCategory::all, nullptr},
        {"notes 1", KavoListCategory::all, nullptr},
        {"notes 1", KavoListCategory::images, nullptr},
        {"notes 1", KavoListCategory::text, nullptr},
        {" NOTES 3 ", KavoListCategory::text, nullptr},
        {"", KavoListCategory::all, nullptr},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.search);
        if (step.copied)
            insert({ClipItem::makeText(QString::fromLatin1(step.copied))});
        state->setCategory(step.category);
        state->setSearch(QString::fromLatin1(step.search));
        settle();
        const QList<ClipItemPtr> expected = FloatingClipboardView::filtered(
            model->items(), step.category, QString::fromLatin1(step.search));
        EXPECT_EQ(shown.shown(), expected);
        // The same once the index has caught up with the history, whichever way the key went.
        QElapsedTimer waited;
        waited.start();
        while (!shown.isIndexed() && waited.elapsed() < 10'000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        ASSERT_TRUE(shown.isIndexed());
        shown.refreshNow();
        EXPECT_EQ(shown.shown(), expected);
    }
    EXPECT_EQ(shown.shown().size(), 42);
}

TEST_F(FloatingClipboardTest, TheSearchIndexFindsWhatThePlainSearchFindsInTheSameOrder)
{
    // The index must find item for item what the plain reading of the rule finds, for every
    // kind of text and query where case folding is not plain ASCII, and narrowing from an
    // earlier query's places must change nothing.
    const QString longText = QString(5000, u'x') + QStringLiteral(" Tail marker");
    const char* const texts[] = {
        "Hello World",
        "hello world",
        "HELLO",
        "Stra\u00DFe",
        "STRASSE \u00C4",
        "caf\u00E9 au lait",
        "CAF\u00C9",
        "x\u212A",
        "\u017Fun",
        "sun",
        "\u0130stanbul",
        "istanbul",
        "emoji \U0001F600 party",
        "a\U0001D400b",
        "\U00010400 deseret",
        "\U00010428",
        "",
        "tab\there",
        "line\nbreak",
        "K",
        "kelvin",
        "\u00E4rger",
    };
    QList<ClipItemPtr> items;
    for (const char* text : texts)
        items.append(ClipItem::makeText(QString::fromUtf8(text)));
    items.append(ClipItem::makeText(longText));
    items.append(ClipItem::makeText(QString::fromUtf8("\u00E9") + longText));
    items.append(ClipItem::makeRichText("{\\rtf1 x}", QStringLiteral("Meeting NOTES")));
    items.append(ClipItem::makeRichText("{\\rtf1 y}", QString::fromUtf8("Caf\u00E9 notes")));
    items.append(ClipItem::makeImage(pngBytes()));
    items.append(ClipItem::makeGif(gifBytes()));
    for (int i = 0; i < items.size(); i += 3)
        items[i]->setStarred(true);

    const char* const queries[] = {
        "",
        "  ",
        "o",
        "WORLD",
        "hello world",
        "\u00DF",
        "ss",
        "\u00E4",
        "\u00C4",
        "\u00E9",
        "CAF\u00C9",
        "k",
        "\u212A",
        "s",
        "\u017F",
        "i",
        "\u0130",
        "\U0001F600",
        "\U0001D400",
        "\U00010400",
        "\U00010428",
        "notes",
        "tail marker",
        "b\th",
        "\n",
        " e ",
        "caf",
        // Across the end of one text and the start of the next.
        "dhe",
        "kk",
    };
    ClipSearchIndex index;
    index.rebuild(items);
    ASSERT_TRUE(index.holds(items));
    const auto picked = [&](const QList<int>& places) {
        QList<ClipItemPtr> found;
        for (const int place : places)
            found.append(items.at(place));
        return found;
    };
    for (const KavoListCategory category : allKavoListCategories) {
        for (const char* search : queries) {
            const ClipSearch::Query query(QString::fromUtf8(search));
            SCOPED_TRACE(QStringLiteral("%1 / %2")
                             .arg(rawValue(category), QString::fromUtf8(search))
                             .toStdString());
            const QList<int> fresh = index.find(category, query);
            EXPECT_EQ(picked(fresh), FloatingClipboardView::filtered(items, category, query));
            for (const char* earlier : queries) {
                const ClipSearch::Query before(QString::fromUtf8(earlier));
                if (!query.narrows(before))
                    continue;
                const QList<int> within = index.find(category, before);
                EXPECT_EQ(index.find(category, query, &within), fresh) << earlier;
            }
        }
    }

    // A history that changed is not the one the index holds, even at the same size.
    QList<ClipItemPtr> changed = items;
    changed[0] = ClipItem::makeText(QStringLiteral("another"));
    EXPECT_FALSE(index.holds(changed));
}

TEST_F(FloatingClipboardTest, ACardLaysOutOnlyTheStartOfALongText)
{
    struct Case {
        const char* name;
        QString text;
        qsizetype shownLength;
    };
    const QString line = QStringLiteral("the quick brown fox jumps over the lazy dog ");
    QString manyLines;
    for (int i = 0; i < 20; ++i)
        manyLines += QStringLiteral("line %1\n").arg(i, 2, 10, QChar(u'0'));
    const Case cases[] = {
        {"one line of 5 MB", line.repeated(5'000'000 / line.size()), ClipText::displayCharacters},
        {"twenty short lines", manyLines, 8 * 8 - 1},
        {"a short text", QStringLiteral("short"), 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        model->clearHistory();
        insert({ClipItem::makeText(c.text)});
        auto& shown = makeView();
        ASSERT_NE(shown.list(), nullptr);
        ClipCard* card = shown.list()->cards()[0];
        auto* label = qobject_cast<QLabel*>(card->content());
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text().size(), c.shownLength);
        EXPECT_TRUE(c.text.startsWith(label->text()));
        EXPECT_EQ(card->accessibleName(), ClipText::displayPrefix(c.text));
        EXPECT_LE(card->accessibleName().size(), ClipText::displayCharacters);
    }
}

namespace {

// A rich copy over what a card reads at once: large words in red and blue by turns, taller
// than the plain text's lines.
ClipItemPtr largeColouredCopy()
{
    QByteArray rtf =
        "{\\rtf1\\ansi{\\colortbl;\\red220\\green0\\blue0;\\red0\\green0\\blue220;}\\fs40";
    QString plain;
    for (int i = 0; i < 1500; ++i) {
        const QByteArray word = "word" + QByteArray::number(i);
        rtf += "\\cf" + QByteArray::number(1 + i % 2) + ' ' + word + ' ';
        plain += QString::fromLatin1(word) + u' ';
    }
    rtf += '}';
    return ClipItem::makeRichText(rtf, plain.trimmed());
}

bool hasPixelNear(const QImage& image, QColor colour)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (std::abs(pixel.red() - colour.red()) < 40 &&
                std::abs(pixel.green() - colour.green()) < 40 &&
                std::abs(pixel.blue() - colour.blue()) < 40)
                return true;
        }
    }
    return false;
}

} // namespace

TEST_F(FloatingClipboardTest, ALargeRichCopyShowsItsTextAtOnceAndItsColoursOnceRead)
{
    insert({ClipItem::makeText(QStringLiteral("below"))});
    auto& shown = makeView();
    ClipList* list = shown.list();
    ASSERT_NE(list, nullptr);
    const ClipItemPtr copy = largeColouredCopy();
    ASSERT_GT(copy->richTextData()->size(), ClipCard::readAtOnceBytes);
    insert({copy});
    // No turn of the main loop yet: what the card shows is what it has without the worker.
    view->refreshNow();
    ASSERT_EQ(list->cards().size(), 2);
    ClipCard* card = list->cards()[0];
    ASSERT_EQ(card->item(), copy);
    const auto* label = qobject_cast<QLabel*>(card->content());
    ASSERT_NE(label, nullptr) << "its plain text at once";
    EXPECT_TRUE(label->text().startsWith(QStringLiteral("word0 word1 word2")));

    ASSERT_TRUE(waitFor([&] {
        return card->content() && QByteArrayView(card->content()->metaObject()->className()) ==
                                      QByteArrayView("RichTextPreview");
    }));
    // The card is placed anew by the list alone: no refresh of the items comes.
    QCoreApplication::processEvents();
    EXPECT_EQ(card->layout()->indexOf(card->content()), 0);
    EXPECT_TRUE(card->content()->isVisible());
    const QImage face = card->grab().toImage();
    EXPECT_TRUE(hasPixelNear(face, QColor(220, 0, 0))) << "red words";
    EXPECT_TRUE(hasPixelNear(face, QColor(0, 0, 220))) << "blue words";
    // The card below follows the card's new height, and the list holds both.
    EXPECT_EQ(card->height(), card->heightForWidth(card->width()));
    ClipCard* below = list->cards()[1];
    EXPECT_EQ(below->y(), card->geometry().bottom() + 1 + ClipList::spacing);
    EXPECT_GE(list->height(), below->geometry().bottom() + 1);

    // Made again, the card has its preview at once.
    ClipCard again(copy, std::nullopt, false, {});
    ASSERT_NE(again.content(), nullptr);
    EXPECT_STREQ(again.content()->metaObject()->className(), "RichTextPreview");
}

TEST_F(FloatingClipboardTest, AColumnThatAPreviewMakesTooTallBecomesAScrollView)
{
    // Six short cards fit; the rich one's large words, once read, take it past the cap.
    QList<ClipItemPtr> items;
    for (int i = 0; i < 5; ++i)
        items.append(ClipItem::makeText(QStringLiteral("short %1").arg(i)));
    insert(items);
    auto& shown = makeView();
    ClipList* list = shown.list();
    ASSERT_NE(list, nullptr);
    const ClipItemPtr large = largeColouredCopy();
    insert({ClipItem::makeRichText(*large->richTextData(), QStringLiteral("word0"))});
    // No turn of the main loop yet, so no preview either.
    view->refreshNow();
    ASSERT_EQ(list->cards().size(), 6);
    ASSERT_NE(qobject_cast<QLabel*>(list->cards()[0]->content()), nullptr);
    ASSERT_FALSE(list->scrolls()) << "the plain column fits before the preview is in";
    ClipCard* card = list->cards()[0];
    ASSERT_TRUE(waitFor([&] {
        return card->content() && QByteArrayView(card->content()->metaObject()->className()) ==
                                      QByteArrayView("RichTextPreview");
    }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(list->scrolls());
    EXPECT_EQ(list->height(), int(list->cap()));
    EXPECT_LT(card->width(), list->width()) << "room for the scroll bar";
    EXPECT_EQ(list->scrollArea()->verticalScrollBar()->maximum(),
              list->scrollArea()->widget()->height() - list->scrollArea()->viewport()->height());
}

TEST_F(FloatingClipboardTest, ARichPreviewReadForAnItemACardNoLongerShowsStaysOff)
{
    const ClipItemPtr copy = largeColouredCopy();
    ClipCard card(copy, std::nullopt, false, {});
    ASSERT_NE(qobject_cast<QLabel*>(card.content()), nullptr);
    const ClipItemPtr other = ClipItem::makeText(QStringLiteral("shown instead"));
    card.showItem(other, std::nullopt, false);
    const QString key = ClipCardTexts::uuidString(copy->uuid());
    ASSERT_TRUE(waitFor([&] {
        return ContentPreviewCache::cachedAttributed(key, ClipText::displayCharacters) != nullptr;
    }));
    QCoreApplication::processEvents();
    const auto* label = qobject_cast<QLabel*>(card.content());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("shown instead"));
}

TEST_F(FloatingClipboardTest, ACardsFaceFollowsItsSelectionHoverAndPalette)
{
    ClipCard card(ClipItem::makeText(QStringLiteral("face")), std::nullopt, false, {});
    card.resize(300, 80);
    const auto face = [&card] { return card.grab().toImage(); };
    const QImage plain = face();
    card.setSelected(true);
    const QImage selected = face();
    card.setSelected(false);
    EXPECT_EQ(face(), plain) << "unselected again";
    card.setHovering(true);
    const QImage hovered = face();
    card.setHovering(false);
    card.setSelected(true);
    EXPECT_EQ(face(), selected) << "selected again";
    card.setSelected(false);
    EXPECT_NE(selected, plain);
    EXPECT_NE(hovered, plain);
    // The rim's middle on the left edge: the accent only while selected.
    const QColor accent = FloatingEnvironment::toolTheme(&card).accent();
    const QColor rim = selected.pixelColor(0, 40);
    EXPECT_LT(std::abs(rim.red() - accent.red()) + std::abs(rim.green() - accent.green()) +
                  std::abs(rim.blue() - accent.blue()),
              120)
        << rim.name().toStdString() << " against " << accent.name().toStdString();
    EXPECT_NE(plain.pixelColor(0, 40), rim);

    // Another palette (the dark look) is another fill, also for a card of the same size.
    QPalette dark = card.palette();
    dark.setColor(QPalette::WindowText, Qt::white);
    card.setPalette(dark);
    const QImage darkFace = face();
    EXPECT_NE(darkFace.pixelColor(150, 10), plain.pixelColor(150, 10));
    // A footer button's glyph takes the pointer's colour and gives it back.
    CardButton* copy = card.copyButton();
    const QImage rest = copy->grab().toImage();
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(copy, &enter);
    EXPECT_NE(copy->grab().toImage(), rest);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(copy, &leave);
    EXPECT_EQ(copy->grab().toImage(), rest);

    // And another size is another face: the rim follows the card's new bottom.
    card.resize(300, 120);
    EXPECT_GT(face().pixelColor(150, 119).alpha(), 0);
    EXPECT_EQ(face().height(), 120);
}

TEST_F(FloatingClipboardTest, KeysMoveTheSelectionAndReturnUsesIt)
{
    insert({ClipItem::makeText(QStringLiteral("first")),
            ClipItem::makeText(QStringLiteral("second")),
            ClipItem::makeText(QStringLiteral("third"))});
    QList<QString> pasted;
    FloatingClipboardServices services;
    services.paste = [&pasted](const ClipItemPtr& item) { pasted.append(item->text()); };
    auto& shown = makeView(services);
    model->setCloseAfterPaste(false);

    QLineEdit* edit = shown.searchField()->lineEdit();
    auto press = [edit](int key) {
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(edit, &down);
    };
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    settle();
    EXPECT_EQ(shown.selected(), 1);
    ASSERT_NE(shown.list(), nullptr);
    EXPECT_TRUE(shown.list()->cards()[1]->isSelected());
    EXPECT_TRUE(FloatingTestFrames::frame(QStringLiteral("clipboard.save.focused")));

    press(Qt::Key_Return);
    EXPECT_EQ(shown.toast(), QStringLiteral("Pasted"));
    QCoreApplication::processEvents();
    EXPECT_EQ(pasted, QList<QString>{QStringLiteral("second")});

    // Typing clears the selection; Return then does nothing.
    state->setSearch(QStringLiteral("t"));
    settle();
    EXPECT_EQ(shown.selected(), std::nullopt);

    // With automatic paste off the item is copied back instead.
    model->setAutoPasteEnabled(false);
    shown.use(model->items().last(), true);
    EXPECT_EQ(shown.toast(), QStringLiteral("Copied"));
    EXPECT_EQ(pasted.size(), 1);
    EXPECT_EQ(board().string(), QStringLiteral("first"));
}

// An opening keeps the last search, as the window's state outlives it, but puts the cursor in
// the field with that search selected: the first key typed starts a new search.
TEST_F(FloatingClipboardTest, AnOpeningSelectsTheKeptSearchSoTypingReplacesIt)
{
    insert({ClipItem::makeText(QStringLiteral("plumbing")),
            ClipItem::makeText(QStringLiteral("new copy"))});
    state->setSearch(QStringLiteral("plumb"));
    auto& shown = makeView();
    QLineEdit* edit = shown.searchField()->lineEdit();
    EXPECT_EQ(edit->text(), QStringLiteral("plumb"));
    shown.focusSearch();
    EXPECT_EQ(edit->selectedText(), QStringLiteral("plumb"));
    QKeyEvent key(QEvent::KeyPress, Qt::Key_W, Qt::NoModifier, QStringLiteral("w"));
    QApplication::sendEvent(edit, &key);
    settle();
    EXPECT_EQ(state->search(), QStringLiteral("w"));
    ASSERT_EQ(shown.shown().size(), 1);
    EXPECT_EQ(shown.shown().first()->text(), QStringLiteral("new copy"));
}

TEST_F(FloatingClipboardTest, CardButtonsCopySaveAndDelete)
{
    insert({ClipItem::makeText(QStringLiteral("keep")), ClipItem::makeText(QStringLiteral("go"))});
    int saves = 0;
    FloatingClipboardServices services;
    services.saveToKavoList = [&saves](const ClipItemPtr&) { return ++saves == 1; };
    auto& shown = makeView(services);
    ClipCard* top = shown.list()->cards()[0];
    EXPECT_EQ(top->accessibleLabel(), QStringLiteral("go"));

    // A click on the card itself (press, then release) uses it; without a paster it copies.
    model->setAutoPasteEnabled(false);
    const QPointF inside(5, 5);
    QMouseEvent press(QEvent::MouseButtonPress, inside, top->mapToGlobal(inside), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(top, &press);
    EXPECT_TRUE(press.isAccepted());
    QMouseEvent release(QEvent::MouseButtonRelease, inside, top->mapToGlobal(inside),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(top, &release);
    EXPECT_EQ(shown.toast(), QStringLiteral("Copied"));
    board().clearContents();
    board().setString(QStringLiteral("elsewhere"));

    top->saveButton()->click();
    EXPECT_EQ(shown.toast(), QStringLiteral("Saved to Kavo List"));
    top->saveButton()->click();
    EXPECT_EQ(shown.toast(), QStringLiteral("Already in Kavo List"));

    top->copyButton()->click();
    EXPECT_EQ(shown.toast(), QStringLiteral("Copied"));
    EXPECT_EQ(board().string(), QStringLiteral("go"));

    top->deleteButton()->click();
    settle();
    ASSERT_EQ(model->items().size(), 1);
    EXPECT_EQ(model->items().first()->text(), QStringLiteral("keep"));
    EXPECT_EQ(shown.list()->cards().size(), 1);
}

TEST_F(FloatingClipboardTest, QuickPasteBadgesAndAccessibleNames)
{
    insert({ClipItem::makeText(QStringLiteral("older")), ClipItem::makeImage(pngBytes())});
    FloatingClipboardServices services;
    services.quickPasteLabels = [](const QList<ClipItemPtr>& items) {
        QHash<QUuid, QuickPasteLabel> labels;
        labels.insert(items[0]->uuid(), QuickPasteLabel::commandV());
        labels.insert(items[1]->uuid(),
                      QuickPasteLabel::shortcut(QStringLiteral("Super+Alt+1"),
                                                QStringLiteral("Command Option 1")));
        return labels;
    };
    auto& shown = makeView(services);
    ClipCard* image = shown.list()->cards()[0];
    ClipCard* text = shown.list()->cards()[1];
    ASSERT_NE(image->badge(), nullptr);
    EXPECT_EQ(image->badge()->text(), QStringLiteral("Ctrl+V"));
    EXPECT_EQ(image->accessibleLabel(),
              QStringLiteral("Image, on the clipboard now: Ctrl+V pastes it"));
    EXPECT_EQ(text->badge()->text(), QStringLiteral("Super+Alt+1"));
    EXPECT_EQ(text->accessibleLabel(), QStringLiteral("older, Quick Paste Command Option 1"));
    EXPECT_TRUE(FloatingTestFrames::frame(QStringLiteral("clipboard.quickPaste.") +
                                          ClipCardTexts::uuidString(text->item()->uuid())));
    EXPECT_NE(image->content(), nullptr);
}

TEST_F(FloatingClipboardTest, ABadgeLeavesItsCardOnceItsShortcutIsOff)
{
    insert(
        {ClipItem::makeText(QStringLiteral("older")), ClipItem::makeText(QStringLiteral("newer"))});
    bool active = true;
    QObject shortcuts;
    std::function<void()> shortcutsChanged;
    FloatingClipboardServices services;
    services.quickPasteLabels = [&active](const QList<ClipItemPtr>& items) {
        QHash<QUuid, QuickPasteLabel> labels;
        if (active)
            labels.insert(items[1]->uuid(),
                          QuickPasteLabel::shortcut(QStringLiteral("Super+Alt+1"), {}));
        return labels;
    };
    services.watchShortcuts = [&shortcutsChanged](QObject*, std::function<void()> changed) {
        shortcutsChanged = std::move(changed);
    };
    auto& shown = makeView(services);
    ClipCard* older = shown.list()->cards()[1];
    ASSERT_NE(older->badge(), nullptr);
    active = false;
    ASSERT_TRUE(shortcutsChanged);
    shortcutsChanged();
    EXPECT_EQ(older->badge(), nullptr);
}

TEST_F(FloatingClipboardTest, ALockedGateHidesTheHistoryButKeepsTheHeader)
{
    insert({ClipItem::makeText(QStringLiteral("secret"))});
    bool built = false;
    FloatingClipboardServices services;
    services.gate = [&built](std::function<QWidget*()>, QWidget* parent) {
        // A gate that stays shut never builds its content.
        (void)built;
        return new QLabel(QStringLiteral("locked"), parent);
    };
    auto& shown = makeView(services);
    EXPECT_EQ(shown.list(), nullptr);
    EXPECT_EQ(shown.searchField(), nullptr);
    EXPECT_FALSE(FloatingTestFrames::frame(QStringLiteral("clipboard.card.0")));
    EXPECT_TRUE(FloatingTestFrames::frame(QStringLiteral("clipboard.composition")));
    bool hasClose = false;
    for (auto* button : shown.findChildren<QAbstractButton*>())
        hasClose =
            hasClose || button->toolTip() == QStringLiteral("Close Clipboard & Kavo List (Esc)");
    EXPECT_TRUE(hasClose);
}

class CollectionTabsTest : public SimPlatformTest {
protected:
    void SetUp() override
    {
        SimPlatformTest::SetUp();
        FloatingCollectionsState::shared().resetForTesting();
        FloatingCollectionsState::shared().clipboardEnabled = [this] { return clipboardOn; };
        FloatingCollectionsState::shared().kavoListEnabled = [this] { return kavoListOn; };
    }
    void TearDown() override
    {
        FloatingCollectionsState::shared().resetForTesting();
        SimPlatformTest::TearDown();
    }
    bool clipboardOn = true;
    bool kavoListOn = true;
};

TEST_F(CollectionTabsTest, TheEffectiveTabStepsOverAFeatureThatIsOff)
{
    struct Case {
        CollectionTab stored;
        bool clipboard, kavoList;
        CollectionTab effective;
    };
    const Case cases[] = {
        {CollectionTab::kavoList, true, true, CollectionTab::kavoList},
        {CollectionTab::kavoList, true, false, CollectionTab::clipboard},
        {CollectionTab::clipboard, false, true, CollectionTab::kavoList},
        {CollectionTab::kavoList, false, false, CollectionTab::kavoList},
        {CollectionTab::clipboard, false, false, CollectionTab::clipboard},
    };
    auto& state = FloatingCollectionsState::shared();
    for (const Case& c : cases) {
        state.setTab(c.stored);
        clipboardOn = c.clipboard;
        kavoListOn = c.kavoList;
        EXPECT_EQ(state.effectiveTab(), c.effective);
        // The rule never rewrites the stored choice.
        EXPECT_EQ(state.tab(), c.stored);
    }
}

TEST_F(CollectionTabsTest, TheStoredTabIsReadExactlyAndWrittenOnEveryAssignment)
{
    auto& defaults = sim.defaults->standard();
    auto& state = FloatingCollectionsState::shared();
    for (const char* stored : {"kavolist", "other", ""}) {
        defaults.setString(FloatingCollectionsState::tabKey, QString::fromLatin1(stored));
        state.resetForTesting();
        EXPECT_EQ(state.tab(), CollectionTab::clipboard) << stored;
    }
    defaults.setString(FloatingCollectionsState::tabKey, QStringLiteral("kavoList"));
    state.resetForTesting();
    EXPECT_EQ(state.tab(), CollectionTab::kavoList);

    int changes = 0;
    QObject::connect(&state, &FloatingCollectionsState::changed, [&changes] { ++changes; });
    defaults.remove(FloatingCollectionsState::tabKey);
    state.setTab(CollectionTab::kavoList);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(defaults.string(FloatingCollectionsState::tabKey), QStringLiteral("kavoList"));
    state.setTab(CollectionTab::clipboard);
    EXPECT_EQ(changes, 1);
    state.disconnect();
}

TEST_F(CollectionTabsTest, TheTitleAndTheWindowFollowTheTabsAndSwitches)
{
    auto& state = FloatingCollectionsState::shared();
    state.clipboardEnabled = [this] { return clipboardOn; };
    state.kavoListEnabled = [this] { return kavoListOn; };
    CollectionTabsTitle title(state);
    ASSERT_EQ(title.buttons().size(), 2);
    EXPECT_EQ(title.buttons()[1]->toolTip(), QStringLiteral("Show Kavo List"));
    EXPECT_TRUE(title.buttons()[0]->isChecked());
    title.buttons()[1]->click();
    EXPECT_EQ(state.tab(), CollectionTab::kavoList);
    ASSERT_EQ(title.buttons().size(), 2);
    EXPECT_TRUE(title.buttons()[1]->isChecked());

    kavoListOn = false;
    state.switchesChanged();
    EXPECT_TRUE(title.showsSingleLabel());

    int clipboardBuilds = 0;
    int kavoListBuilds = 0;
    FloatingCollectionsView window(
        [&clipboardBuilds](QWidget* parent) {
            ++clipboardBuilds;
            return new QLabel(QStringLiteral("clipboard"), parent);
        },
        [&kavoListBuilds](QWidget* parent) {
            ++kavoListBuilds;
            return new QLabel(QStringLiteral("kavoList"), parent);
        },
        state);
    EXPECT_EQ(clipboardBuilds, 1);
    kavoListOn = true;
    state.switchesChanged();
    EXPECT_EQ(kavoListBuilds, 1);
    EXPECT_EQ(qobject_cast<QLabel*>(window.current())->text(), QStringLiteral("kavoList"));
    // Assigning the shown tab again rebuilds nothing.
    state.setTab(CollectionTab::kavoList);
    EXPECT_EQ(kavoListBuilds, 1);
    state.setTab(CollectionTab::clipboard);
    EXPECT_EQ(clipboardBuilds, 2);
}
