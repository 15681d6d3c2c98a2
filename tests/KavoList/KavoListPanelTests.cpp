#include "KavoListFixture.h"

#include "Floating/Panels/FloatingHitRegion.h"
#include "Floating/Pieces/FloatingSearchField.h"
#include "KavoList/FloatingKavoListView.h"
#include "KavoList/KavoListSettings.h"
#include "KavoList/KavoListSync.h"
#include "KavoListKit/KavoListSyncRecords.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTest>

class KavoListPanelTest : public KavoListTest {
protected:
    void SetUp() override
    {
        KavoListTest::SetUp();
        isolate();
        makeModel();
        FloatingKavoListState::shared().setCategory(KavoListCategory::all);
        FloatingKavoListState::shared().setSearch(QString());
    }
    TextReplacement add(const QString& shortcut, const QString& phrase)
    {
        later(1);
        return kavoList->add(TextReplacement::text(shortcut, phrase, QDateTime()));
    }
    void settle()
    {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
};

TEST_F(KavoListPanelTest, ThePanelCountsFiltersAndSaysWhenNothingIsThere)
{
    FloatingKavoListView view(*kavoList, FloatingKavoListState::shared(), {});
    EXPECT_EQ(
        view.emptyLabel()->text(),
        QStringLiteral("Nothing saved yet. Use New Item, or Save to Kavo List in Clipboard."));
    EXPECT_EQ(view.footerLabel()->text(), QStringLiteral("0 saved items"));
    EXPECT_EQ(FloatingKavoListView::counts({}),
              (ListCategoryCapsules::Counts{{KavoListCategory::all, 0}}));

    add(QStringLiteral("a"), QStringLiteral("first"));
    add(QStringLiteral("b"), QStringLiteral("second"));
    later(1);
    kavoList->add(
        TextReplacement::image({}, QByteArray("GIF89a"), KavoListTypes::gif, QDateTime()));
    settle();
    ASSERT_EQ(view.shown().size(), 3);
    EXPECT_TRUE(view.shown()[0].isGIF()) << "newest first";
    EXPECT_EQ(view.footerLabel()->text(), QStringLiteral("3 saved items"));
    const auto counts = FloatingKavoListView::counts(kavoList->items());
    EXPECT_EQ(counts.value(KavoListCategory::gifs), 1);
    EXPECT_FALSE(counts.contains(KavoListCategory::images));

    FloatingKavoListState::shared().setSearch(QStringLiteral("nothing like it"));
    settle();
    EXPECT_EQ(view.emptyLabel()->text(), QStringLiteral("No matches."));
    FloatingKavoListState::shared().setSearch(QString());
    FloatingKavoListState::shared().setCategory(KavoListCategory::text);
    settle();
    EXPECT_EQ(view.shown().size(), 2);
    EXPECT_EQ(view.searchField()->prompt(), QStringLiteral("Search Text"));
    ASSERT_TRUE(view.cardAt(1));
    view.show();
    settle();
    EXPECT_TRUE(FloatingTestFrames::frame(QStringLiteral("kavolist.card.1")).has_value());
}

TEST_F(KavoListPanelTest, SelectionStepsStopAtTheEndsAndReturnPastesTheSelection)
{
    const struct {
        std::optional<int> from;
        int step, count;
        std::optional<int> to;
    } cases[] = {{std::nullopt, 1, 3, 0},
                 {std::nullopt, -1, 3, 0},
                 {2, 1, 3, 2},
                 {0, -1, 3, 0},
                 {std::nullopt, 1, 0, std::nullopt}};
    for (const auto& c : cases)
        EXPECT_EQ(CollectionSelection::move(c.from, c.step, c.count), c.to);

    add(QStringLiteral("a"), QStringLiteral("first"));
    FloatingKavoListView view(*kavoList, FloatingKavoListState::shared(), {});
    view.pasteSelection();
    EXPECT_FALSE(view.toast()) << "no selection, nothing pasted";
    view.moveSelection(1);
    view.pasteSelection();
    EXPECT_EQ(view.toast(), QStringLiteral("Pasted"));
    runWaits();
    EXPECT_EQ(sim.keyEvents->posts.size(), 1) << "one Ctrl+V";
    FloatingKavoListState::shared().setSearch(QStringLiteral("f"));
    EXPECT_FALSE(view.selected()) << "a new search clears the selection";
}

TEST_F(KavoListPanelTest, WithoutThePermissionACardIsCopiedAndADeleteTellsSyncFirst)
{
    const TextReplacement item = add(QStringLiteral("a"), QStringLiteral("first"));
    QStringList calls;
    FloatingKavoListServices services;
    services.isTrusted = [] { return false; };
    services.copy = [&](const TextReplacement& copied) {
        calls << QStringLiteral("copy ") + copied.phrase;
        return true;
    };
    services.deleteSynced = [&](const QUuid& id) {
        calls << QStringLiteral("sync %1 while stored: %2")
                     .arg(id == item.id)
                     .arg(kavoList->items().size());
    };
    FloatingKavoListView view(*kavoList, FloatingKavoListState::shared(), std::move(services));
    view.paste(item);
    EXPECT_EQ(view.toast(), QStringLiteral("Copied"));
    view.remove(item);
    EXPECT_EQ(calls, (QStringList{"copy first", "sync 1 while stored: 1"}));
    EXPECT_TRUE(kavoList->items().isEmpty());
}

TEST_F(KavoListPanelTest, TheSettingsPageEditsItemsTheSizeCapAndTheSwitch)
{
    KavoListSync sync(store.get(), dataDir(), QStringLiteral("here"));
    add(QStringLiteral("a"), QStringLiteral("first"));
    KavoListSettings page(*kavoList, sync, {});
    ASSERT_EQ(page.rowCount(), 1);
    EXPECT_FALSE(page.accessibilitySection()->isVisibleTo(&page)) << "trusted on X11";

    later(5);
    QTest::keyClicks(page.phraseField(0), QStringLiteral("!"));
    EXPECT_EQ(kavoList->items()[0].phrase, QStringLiteral("first!"));
    EXPECT_EQ(kavoList->items()[0].updatedAt, sim.clock->now()) << "an edit wins over older copies";
    EXPECT_EQ(page.phraseField(0)->text(), QStringLiteral("first!"));

    page.addButton()->click();
    EXPECT_EQ(page.rowCount(), 2);
    EXPECT_TRUE(kavoList->items()[1].shortcut.isEmpty());

    page.sizeCapPicker()->setCurrentIndex(page.sizeCapPicker()->findData(50));
    emit page.sizeCapPicker()->activated(page.sizeCapPicker()->currentIndex());
    EXPECT_EQ(sync.syncSizeCapMB(), 50);

    page.enableToggle()->click();
    EXPECT_FALSE(kavoList->isEnabled());
}

TEST_F(KavoListPanelTest, ASettingsRowTakesAPictureInPlaceOfItsPhraseAndGivesItBack)
{
    const auto write = [this](const QString& name, const QByteArray& bytes) {
        const QString path = scratch.filePath(name);
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        return path;
    };
    QImage image(6, 6, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(image.save(&buffer, "JPG"));

    KavoListSync sync(store.get(), dataDir(), QStringLiteral("here"));
    add(QStringLiteral("pic"), QStringLiteral("a phrase"));
    QString chosen = write(QStringLiteral("photo.jpg"), jpeg);
    KavoListSettings::Options options;
    options.chooseImageFile = [&chosen]() -> std::optional<QString> { return chosen; };
    KavoListSettings page(*kavoList, sync, std::move(options));
    ASSERT_NE(page.photoButton(0), nullptr);
    EXPECT_EQ(page.chooseButton(0), nullptr);

    later(5);
    page.chooseImage(0);
    settle();
    TextReplacement item = kavoList->items()[0];
    EXPECT_EQ(item.kind, ReplacementKind::image);
    EXPECT_EQ(item.imageData, jpeg) << "the file's bytes as they are";
    EXPECT_EQ(item.imageType, Platform::PasteboardTypes::jpeg);
    EXPECT_TRUE(item.phrase.isEmpty());
    EXPECT_EQ(item.updatedAt, sim.clock->now()) << "a picture is an edit that wins";
    EXPECT_NE(page.chooseButton(0), nullptr) << "the row now shows the picture";
    ASSERT_NE(page.removeImageButton(0), nullptr);

    chosen = write(QStringLiteral("photo.unknownkind"), jpeg);
    page.chooseImage(0);
    settle();
    EXPECT_EQ(kavoList->items()[0].imageType, Platform::PasteboardTypes::png)
        << "a name that says nothing keeps it as PNG";

    QMimeData dropped;
    dropped.setUrls({QUrl::fromLocalFile(write(QStringLiteral("a.gif"), "GIF89a first")),
                     QUrl::fromLocalFile(write(QStringLiteral("b.gif"), "GIF89a second"))});
    const auto picture = KavoListSettings::picture(dropped);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->bytes, QByteArray("GIF89a first")) << "only the first file";
    EXPECT_EQ(picture->type, Platform::PasteboardTypes::gif);
    QMimeData words;
    words.setText(QStringLiteral("no picture"));
    EXPECT_FALSE(KavoListSettings::picture(words));

    page.removeImageButton(0)->click();
    settle();
    item = kavoList->items()[0];
    EXPECT_EQ(item.kind, ReplacementKind::text);
    EXPECT_FALSE(item.imageData);
    EXPECT_FALSE(item.imageType);
    EXPECT_TRUE(item.phrase.isEmpty());
    EXPECT_NE(page.photoButton(0), nullptr);
}
