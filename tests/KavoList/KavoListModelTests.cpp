#include "KavoListFixture.h"

#include "Clipboard/ClipItem.h"
#include "KavoListKit/KavoListExampleSeed.h"
#include "Platform/sim/SimKeyEvents.h"

#include <QFileInfo>

using KavoListModelTest = KavoListTest;

TEST_F(KavoListModelTest, TheExamplesComeOnceAndNeverInAnIsolatedRun)
{
    makeModel();
    ASSERT_EQ(kavoList->items().size(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(kavoList->items()[i].id, KavoListExampleSeed::all()[i].id);
    EXPECT_TRUE(kavoList->items()[3].isGIF());
    EXPECT_EQ(defaults().optionalBool(KavoListModel::seededExampleKey), true);

    kavoList->remove(kavoList->items()[1]);
    makeModel();
    EXPECT_EQ(kavoList->items().size(), 3) << "a deleted example stays deleted";

    defaults().remove(KavoListModel::seededExampleKey);
    isolate();
    makeModel();
    EXPECT_TRUE(kavoList->items().isEmpty());
    EXPECT_FALSE(defaults().contains(KavoListModel::seededExampleKey));
    EXPECT_TRUE(QFileInfo::exists(scratch.filePath(QStringLiteral("store/KavoList.store"))));
}

TEST_F(KavoListModelTest, ThePermissionIsCheckedEveryTwoSecondsUntilGrantedThenEveryTwenty)
{
    sim.permissions->accessibility = false;
    isolate();
    makeModel();
    EXPECT_TRUE(kavoList->isEnabled()) << "on when the key is missing";
    EXPECT_FALSE(kavoList->accessibilityGranted());
    EXPECT_FALSE(kavoList->expansion().isRunning());
    EXPECT_EQ(kavoList->accessibilityCheckInterval(), 2000);

    sim.permissions->accessibility = true;
    kavoList->checkAccessibility();
    EXPECT_TRUE(kavoList->accessibilityGranted());
    EXPECT_TRUE(kavoList->expansion().isRunning());
    EXPECT_EQ(sim.inputTap->listening(), Platform::InputTap::text | Platform::InputTap::buttons);
    EXPECT_EQ(kavoList->accessibilityCheckInterval(), 20000);

    sim.permissions->accessibility = false;
    kavoList->checkAccessibility();
    EXPECT_FALSE(kavoList->expansion().isRunning());
    EXPECT_EQ(sim.inputTap->listening(), 0);

    // Off drops the tap, the word and the checks.
    sim.permissions->accessibility = true;
    kavoList->checkAccessibility();
    sim.inputTap->feed({}, {QStringLiteral("o"), false, false});
    ASSERT_EQ(kavoList->expansion().buffer(), QStringLiteral("o"));
    kavoList->setEnabled(false);
    EXPECT_EQ(defaults().optionalBool(KavoListModel::enabledKey), false);
    EXPECT_FALSE(kavoList->hasAccessibilityTimer());
    EXPECT_FALSE(kavoList->expansion().isRunning());
    EXPECT_TRUE(kavoList->expansion().buffer().isEmpty());
    kavoList->checkAccessibility();
    EXPECT_FALSE(kavoList->hasAccessibilityTimer()) << "no check while off";

    kavoList->setEnabled(true);
    EXPECT_TRUE(kavoList->expansion().isRunning()) << "switching on with the permission expands";

    // A display that offers no way to listen leaves expansion off until a later check.
    kavoList->setEnabled(false);
    sim.inputTap->available = false;
    kavoList->setEnabled(true);
    EXPECT_FALSE(kavoList->expansion().isRunning());
    sim.inputTap->available = true;
    kavoList->checkAccessibility();
    EXPECT_TRUE(kavoList->expansion().isRunning());
}

TEST_F(KavoListModelTest, AGrantThatCannotChangeIsNotLookedAtAgainOnceExpansionListens)
{
    sim.permissions->grantsChange = false;
    sim.inputTap->available = false;
    isolate();
    makeModel();
    EXPECT_FALSE(kavoList->expansion().isRunning());
    EXPECT_EQ(kavoList->accessibilityCheckInterval(), 20000) << "a refused tap is tried again";

    sim.inputTap->available = true;
    kavoList->checkAccessibility();
    EXPECT_TRUE(kavoList->expansion().isRunning());
    EXPECT_FALSE(kavoList->hasAccessibilityTimer()) << "nothing wakes the app at rest";

    kavoList->setEnabled(false);
    kavoList->setEnabled(true);
    EXPECT_TRUE(kavoList->expansion().isRunning());
    EXPECT_FALSE(kavoList->hasAccessibilityTimer());
}

TEST_F(KavoListModelTest, SavingAClipKeepsItsBytesAndRefusesRepeats)
{
    isolate();
    makeModel();
    const QByteArray gifBytes("GIF89a\x01\x00\x01\x00", 10);
    const auto text = ClipItem::makeText(QStringLiteral("hello"));
    const auto rich = ClipItem::makeRichText(QByteArray("{\\rtf1 hello}"), QStringLiteral("hello"));
    const auto gif = ClipItem::makeGif(gifBytes);
    const auto emptyImage = ClipItem::makeImage(QByteArray());
    using R = KavoListModel::SaveResult;

    EXPECT_EQ(kavoList->save(*text), R::saved);
    EXPECT_EQ(kavoList->save(*text), R::alreadySaved);
    EXPECT_EQ(kavoList->save(*rich), R::saved) << "other formatting is another item";
    EXPECT_EQ(kavoList->save(*gif), R::saved);
    EXPECT_EQ(kavoList->save(*gif), R::alreadySaved);
    EXPECT_EQ(kavoList->save(*emptyImage), R::alreadySaved);
    ASSERT_EQ(kavoList->items().size(), 3);
    EXPECT_FALSE(kavoList->items()[0].richTextData);
    EXPECT_EQ(kavoList->items()[1].richTextData, QByteArray("{\\rtf1 hello}"));
    EXPECT_EQ(kavoList->items()[2].imageType, KavoListTypes::gif);
    EXPECT_EQ(kavoList->items()[2].imageData, gifBytes);
    EXPECT_TRUE(kavoList->items()[2].shortcut.isEmpty());
}

TEST_F(KavoListModelTest, ATypedShortcutIsTypedWhenPlainAndPastedOtherwise)
{
    makeModel();
    TextReplacement rich =
        TextReplacement::text(QStringLiteral("sig"), QStringLiteral("Regards"), sim.clock->now());
    rich.richTextData = QByteArray("{\\rtf1 Regards}");
    kavoList->add(rich);
    TextReplacement bare =
        TextReplacement::image(QStringLiteral("nob"), {}, KavoListTypes::png, sim.clock->now());
    bare.imageData.reset();
    kavoList->add(bare);

    const auto omw = kavoList->expandedReplacement(QStringLiteral("Omw"));
    ASSERT_TRUE(omw);
    EXPECT_EQ(omw->kind, ReplacementExpansion::Kind::text);
    EXPECT_EQ(omw->text, QStringLiteral("On my way!"));
    EXPECT_FALSE(kavoList->expandedReplacement(QStringLiteral("om")));
    EXPECT_FALSE(kavoList->expandedReplacement(QStringLiteral("nob"))) << "no bytes, no paste";

    struct Case {
        QString shortcut;
        QStringList types;
    };
    for (const Case& c : {Case{"sig", {"public.rtf", "public.utf8-plain-text"}},
                          Case{"bgif", {"com.compuserve.gif"}}}) {
        SCOPED_TRACE(c.shortcut.toStdString());
        const auto found = kavoList->expandedReplacement(c.shortcut);
        ASSERT_TRUE(found);
        ASSERT_EQ(found->kind, ReplacementExpansion::Kind::paste);
        Platform::InProcessPasteboardBoard board(QStringLiteral("scratch"));
        found->write(board);
        EXPECT_EQ(board.types(), c.types);
    }
    EXPECT_TRUE(kavoList->shortcutInUse(QStringLiteral(" OMW "), QUuid::createUuid()));
    EXPECT_FALSE(
        kavoList->shortcutInUse(QStringLiteral(" OMW "), KavoListExampleSeed::all()[0].id));
}

TEST_F(KavoListModelTest, AnEditStampsNowAtMostOnceASecond)
{
    isolate();
    makeModel();
    TextReplacement item =
        kavoList->add(TextReplacement::text(QStringLiteral("a"), QStringLiteral("b"), QDateTime()));
    const QDateTime created = sim.clock->now();
    EXPECT_EQ(item.createdAt, created);
    sim.clock->nowValue = created.addMSecs(400);
    item.phrase = QStringLiteral("bc");
    kavoList->edit(item);
    EXPECT_EQ(kavoList->items()[0].updatedAt, created) << "within the second";
    EXPECT_EQ(kavoList->items()[0].phrase, QStringLiteral("bc"));
    sim.clock->nowValue = created.addMSecs(1500);
    kavoList->edit(kavoList->items()[0]);
    EXPECT_EQ(kavoList->items()[0].updatedAt, created.addMSecs(1500));
}

TEST_F(KavoListModelTest, EachKindPutsOnlyItsOwnContentOnThePasteboard)
{
    const QDateTime at = sim.clock->now();
    TextReplacement untyped =
        TextReplacement::image({}, QByteArray("\xFF\xD8\xFF\xE0jpeg", 8), KavoListTypes::png, at);
    untyped.imageType.reset();
    TextReplacement empty = TextReplacement::image({}, {}, KavoListTypes::png, at);
    empty.imageData.reset();
    const struct {
        const char* what;
        TextReplacement item;
        std::optional<QStringList> types;
    } cases[] = {
        {"plain text", TextReplacement::text({}, QStringLiteral("hi"), at),
         QStringList{"public.utf8-plain-text"}},
        {"still image",
         TextReplacement::image({}, QByteArray("\x89PNG", 4), KavoListTypes::png, at),
         QStringList{"public.png"}},
        {"GIF stays GIF", TextReplacement::image({}, QByteArray("GIF89a"), KavoListTypes::gif, at),
         QStringList{"com.compuserve.gif"}},
        {"image without a type", untyped, QStringList{"public.jpeg"}},
        {"image without bytes", empty, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto write = KavoListPaste::writer(c.item);
        ASSERT_EQ(write.has_value(), c.types.has_value());
        if (!write)
            continue;
        Platform::InProcessPasteboardBoard board(QStringLiteral("scratch"));
        (*write)(board);
        EXPECT_EQ(board.types(), *c.types);
    }
}
