#include "Floating/Panels/FloatingHitRegion.h"
#include "Floating/Panels/FloatingPanel.h"
#include "Floating/Pieces/FloatingCarouselView.h"
#include "Floating/StatusItems/StatusItems.h"
#include "KavoDock/DockCard.h"
#include "KavoDock/DockCardFace.h"
#include "KavoDock/FloatingDockRoot.h"
#include "KavoDock/FloatingKavoDock.h"
#include "KavoDock/KavoDockDrag.h"
#include "KavoDock/KavoDockInput.h"
#include "KavoDock/KavoDockModel.h"
#include "KavoDock/KavoDockPanel.h"
#include "KavoDock/KavoShareModel.h"
#include "KavoDock/ProgressSpinner.h"
#include "KavoDock/ShareCardFace.h"
#include "Platform/sim/SimAppearance.h"
#include "Support/SimPlatform.h"

#include <QAbstractAnimation>
#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

#include <functional>

#include <gtest/gtest.h>

namespace {

class DockViewTest : public SimPlatformTest {
protected:
    void SetUp() override
    {
        SimPlatformTest::SetUp();
        setIdentity(QStringLiteral("com.varnoli.tolvane"));
        sim.paths->setRoot(home.path());
        StatusItems::resetSharedForTesting();
        FloatingTestFrames::resetForTesting();
        dock().resetForTesting();
        KavoDockInput::install(input);
        model = std::make_unique<KavoDockModel>();
        share = std::make_unique<KavoShareModel>(QStringLiteral("here.local"));
        dock().start(model.get(), share.get());
    }
    void TearDown() override
    {
        dock().resetForTesting();
        model.reset();
        share.reset();
        StatusItems::resetSharedForTesting();
        SimPlatformTest::TearDown();
    }
    static FloatingKavoDock& dock() { return FloatingKavoDock::shared(); }
    // The drag loop and Alt the tests script; unscripted, they are the real ones.
    std::shared_ptr<ScriptedKavoDockInput> input = std::make_shared<ScriptedKavoDockInput>();
    KavoDockItem addText(const QString& text)
    {
        const auto item = KavoDockItem::fromText(text, QDateTime::currentDateTime());
        model->add(item);
        return item;
    }
    FloatingDockRoot& shown()
    {
        QCoreApplication::processEvents();
        dock().show();
        QCoreApplication::processEvents();
        return *dock().root();
    }
    void mouse(QWidget* w, QEvent::Type type, QPointF at, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers m = {})
    {
        QMouseEvent e(type, at, w->mapToGlobal(at), Qt::LeftButton, buttons, m);
        QApplication::sendEvent(w, &e);
    }
    KavoShareRecord record(const QString& name, const QString& origin, bool uploaded)
    {
        KavoShareRecord r;
        r.id = QUuid::createUuid();
        r.kind = KavoDockKind::file;
        r.name = name;
        r.origin = origin;
        r.uploaded = uploaded;
        return r;
    }

    QTemporaryDir home;
    std::unique_ptr<KavoDockModel> model;
    std::unique_ptr<KavoShareModel> share;
};

} // namespace

TEST_F(DockViewTest, TestFramesExistOnlyForShownViews)
{
    auto& root = shown();
    EXPECT_TRUE(FloatingTestFrames::frame(QStringLiteral("dock.capsule")));
    EXPECT_TRUE(FloatingTestFrames::frame(QStringLiteral("dock.dropzone")));
    EXPECT_FALSE(FloatingTestFrames::frame(QStringLiteral("dock.minimize")));
    EXPECT_FALSE(FloatingTestFrames::frame(QStringLiteral("dock.card.0")));
    EXPECT_FALSE(FloatingTestFrames::frame(QStringLiteral("share.capsule")));

    addText(QStringLiteral("hello"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(FloatingTestFrames::frame(QStringLiteral("dock.card.0")));
    EXPECT_TRUE(FloatingTestFrames::frame(QStringLiteral("dock.minimize")));
    EXPECT_TRUE(FloatingTestFrames::frame(QStringLiteral("dock.surface")));
    ASSERT_TRUE(root.card(0));

    dock().dismiss();
    QCoreApplication::processEvents();
    EXPECT_FALSE(FloatingTestFrames::frame(QStringLiteral("dock.card.0")));
    EXPECT_FALSE(FloatingTestFrames::frame(QStringLiteral("dock.capsule")));
}

TEST_F(DockViewTest, TheDropZoneReachesItsFringeBeyondTheCompositionWhateverItHolds)
{
    auto& root = shown();
    const auto expectZone = [&root] {
        QCoreApplication::processEvents();
        const auto zone = FloatingTestFrames::frame(QStringLiteral("dock.dropzone"));
        ASSERT_TRUE(zone);
        const double inset = FloatingKavoDock::margin - FloatingDockRoot::dropZoneFringe;
        EXPECT_EQ(*zone, QRectF(root.rect()).adjusted(inset, inset, -inset, -inset));
    };
    {
        SCOPED_TRACE("empty");
        expectZone();
    }
    addText(QStringLiteral("hello"));
    {
        SCOPED_TRACE("holding a card");
        expectZone();
    }
}

TEST_F(DockViewTest, TheZoneSplitFollowsTheShareColumnAndHoverLightsItsCapsule)
{
    share->start();
    auto& root = shown();
    EXPECT_FALSE(root.showsShareColumn());
    EXPECT_EQ(root.zoneAt(10), DropZone::dock);

    // During a drag both zones are offered.
    dock().state().setDragActive(true);
    QCoreApplication::processEvents();
    root.reportFrames();
    ASSERT_TRUE(root.showsShareColumn());
    ASSERT_TRUE(dock().shareColumnFrame());
    const double edge = dock().shareColumnFrame()->right();
    EXPECT_EQ(root.zoneAt(edge + 7), DropZone::share);
    EXPECT_EQ(root.zoneAt(edge + 7.5), DropZone::dock);
    EXPECT_TRUE(FloatingTestFrames::frame(QStringLiteral("share.capsule")));

    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a.pdf"))});
    QDragEnterEvent enter(QPoint(int(edge + 40), 40), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(&root, &enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_TRUE(dock().state().targeted());
    EXPECT_TRUE(root.dockCapsule()->isTargeted());
    QDragMoveEvent over(QPoint(int(edge - 5), 40), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(&root, &over);
    EXPECT_TRUE(dock().state().targetedShare());
    EXPECT_FALSE(dock().state().targeted());
    EXPECT_TRUE(root.shareColumn()->capsule()->isTargeted());

    // A drop on the share zone goes to KavoShare, on the dock zone to the dock.
    root.drop(DropZone::share, data);
    EXPECT_EQ(share->sharing(), QStringList{QStringLiteral("a.pdf")});
    root.drop(DropZone::dock, data);
    EXPECT_EQ(model->count(), 1);
    EXPECT_EQ(model->items().first().fileURL, QUrl::fromLocalFile(QStringLiteral("/tmp/a.pdf")));

    // A card of the dock zone is refused over its own zone and taken over the other.
    DragTileRegistry::dragInProgress = true;
    DragTileRegistry::dragSourceZone = DropZone::dock;
    QDragMoveEvent own(QPoint(int(edge + 40), 40), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(&root, &own);
    EXPECT_FALSE(own.isAccepted());
    QDragMoveEvent other(QPoint(int(edge - 5), 40), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(&root, &other);
    EXPECT_TRUE(other.isAccepted());
    DragTileRegistry::dragInProgress = false;
    DragTileRegistry::dragSourceZone.reset();
}

TEST_F(DockViewTest, CardMenusFollowTheItemKindAndSelection)
{
    const QString file = home.filePath(QStringLiteral("report.pdf"));
    QFile(file).open(QIODevice::WriteOnly);
    model->add(KavoDockItem::file(QUrl::fromLocalFile(file), QDateTime::currentDateTime()));
    model->add(KavoDockItem::image(QByteArray("\x89PNGxxxx"), QDateTime::currentDateTime()));
    addText(QStringLiteral("note"));
    auto& root = shown();
    ASSERT_TRUE(root.card(2));
    const QStringList fileMenu{QStringLiteral("Copy"), QStringLiteral("Quick Look"),
                               QStringLiteral("Show in File Manager"), QStringLiteral("-"),
                               QStringLiteral("Remove")};
    EXPECT_EQ(root.card(0)->menuTitles(), fileMenu);
    EXPECT_EQ(root.card(1)->menuTitles(),
              (QStringList{QStringLiteral("Copy"), QStringLiteral("Quick Look"),
                           QStringLiteral("-"), QStringLiteral("Remove")}));
    EXPECT_EQ(root.card(2)->menuTitles(),
              (QStringList{QStringLiteral("Copy"), QStringLiteral("-"), QStringLiteral("Remove")}));
    dock().selectAll();
    QCoreApplication::processEvents();
    EXPECT_EQ(root.card(2)->menuTitles().last(), QStringLiteral("Remove 3 Items"));

    // The image's Quick Look file lands in the private drag cache.
    const auto url = root.card(1)->previewURL();
    ASSERT_TRUE(url);
    EXPECT_TRUE(url->toLocalFile().startsWith(
        home.path() + QStringLiteral("/.cache/com.varnoli.tolvane/KavoDockDrag/")));
    EXPECT_EQ(QFileInfo(QFileInfo(url->toLocalFile()).path()).permissions() & 0x0077, 0);
}

TEST_F(DockViewTest, ShareCardsBadgeTheirOriginAndUploads)
{
    share->start();
    share->setItems(
        {record(QStringLiteral("mine.pdf"), QStringLiteral("here.local"), true),
         record(QStringLiteral("theirs.pdf"), QStringLiteral("studio.local.local"), true),
         record(QStringLiteral("sending.pdf"), QStringLiteral("here.local"), false)});
    shown();
    auto* carousel = dock().root()->shareColumn()->carousel();
    ASSERT_TRUE(carousel);
    auto* mine = qobject_cast<DockCard*>(carousel->card(0));
    auto* theirs = qobject_cast<DockCard*>(carousel->card(1));
    auto* sending = qobject_cast<DockCard*>(carousel->card(2));
    ASSERT_TRUE(mine && theirs && sending);
    EXPECT_FALSE(mine->badge());
    ASSERT_TRUE(theirs->badge());
    EXPECT_EQ(theirs->badge()->text(), QStringLiteral("from studio"));
    ASSERT_TRUE(sending->badge());
    EXPECT_EQ(sending->badge()->text(), QStringLiteral("Uploading…"));
    const auto opacity = [](DockCard* card) {
        return qobject_cast<ShareCardFace*>(card->tile()->hostingView())->contentOpacity();
    };
    EXPECT_DOUBLE_EQ(opacity(sending), 0.75);
    EXPECT_DOUBLE_EQ(opacity(theirs), 1);
    EXPECT_TRUE(sending->help().endsWith(QStringLiteral(" — uploading to your computers")));
}

// What a screen reader reads of each card: its name, its hint and, on share cards, its value,
// through the card's own accessible interface (as the desktop's accessibility bus asks it).
TEST_F(DockViewTest, CardsTellScreenReadersTheirNameHintValueAndSelection)
{
    const KavoDockItem note = addText(QStringLiteral("Call the printer"));
    share->start();
    KavoShareRecord text = record(QStringLiteral("Text"), QStringLiteral("studio.local"), true);
    text.kind = KavoDockKind::text;
    text.text = QStringLiteral("proofs");
    share->setItems(
        {text, record(QStringLiteral("sending.pdf"), QStringLiteral("here.local"), false)});
    auto& root = shown();
    auto* carousel = root.shareColumn()->carousel();
    ASSERT_TRUE(root.card(0) && carousel);
    struct Case {
        QWidget* card;
        QString name;
        QString hint;
        QString value;
    };
    const QString shareHint =
        QStringLiteral("Drag it out to take it, or Alt-drag to keep it in Kavo Share");
    const Case cases[] = {
        {root.card(0), note.displayName(),
         QStringLiteral("Click to select it, or drag it out to use it"), QString()},
        {carousel->card(0), QStringLiteral("Text"), shareHint, QStringLiteral("Ready")},
        {carousel->card(1), QStringLiteral("sending.pdf"), shareHint, QStringLiteral("Uploading")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        QAccessibleInterface* ax = QAccessible::queryAccessibleInterface(c.card);
        ASSERT_TRUE(ax);
        EXPECT_EQ(ax->text(QAccessible::Name), c.name);
        EXPECT_EQ(ax->text(QAccessible::Description), c.hint);
        EXPECT_EQ(ax->text(QAccessible::Value), c.value);
        // The bus carries no text value: a card with one offers it as its text.
        QAccessibleTextInterface* value = ax->textInterface();
        EXPECT_EQ(value != nullptr, !c.value.isEmpty());
        if (value) {
            EXPECT_EQ(value->text(0, -1), c.value);
        }
        EXPECT_TRUE(ax->state().selectable);
        EXPECT_FALSE(ax->state().selected);
    }
    dock().selectAll();
    QCoreApplication::processEvents();
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(root.card(0))->state().selected);

    // Once its copy is complete, the uploading card reads "Ready".
    KavoShareRecord done = share->items().at(1);
    done.uploaded = true;
    share->setItems({text, done});
    QCoreApplication::processEvents();
    EXPECT_EQ(QAccessible::queryAccessibleInterface(carousel->card(1))->text(QAccessible::Value),
              QStringLiteral("Ready"));
}

TEST_F(DockViewTest, APeersNamesShowAsTheyAreNeverAsMarkup)
{
    share->start();
    const QString name = QStringLiteral("<b>bold</b><img src=x>.pdf");
    share->setItems({record(name, QStringLiteral("<i>studio</i>"), true)});
    shown();
    auto* card = qobject_cast<DockCard*>(dock().root()->shareColumn()->carousel()->card(0));
    ASSERT_TRUE(card);
    int shown = 0;
    for (QLabel* label : card->findChildren<QLabel*>()) {
        if (!label->text().contains(u'<'))
            continue;
        ++shown;
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();
    }
    EXPECT_EQ(shown, 2); // the name line and the origin badge
    // The tool tip too: Qt reads a tip as markup whenever it looks like markup, so what it
    // shows must still be the name as it is.
    const QString tip = card->toolTip();
    QTextDocument rendered;
    rendered.setHtml(tip);
    const QString seen = Qt::mightBeRichText(tip) ? rendered.toPlainText() : tip;
    EXPECT_TRUE(seen.startsWith(name)) << seen.toStdString();
}

TEST_F(DockViewTest, ADragStartsAtSixPointsAndAnAcceptedDropElsewhereRemovesUndoably)
{
    const auto item = addText(QStringLiteral("drag me"));
    auto& root = shown();
    DockCard* card = root.card(0);
    ASSERT_TRUE(card);
    int execs = 0;
    input->runDrag = [&](QDrag& drag) {
        ++execs;
        EXPECT_TRUE(DragTileRegistry::dragInProgress);
        EXPECT_EQ(drag.mimeData()->text(), QStringLiteral("drag me"));
        return Qt::CopyAction;
    };
    input->altDown = [] { return false; };
    const QPointF at(50, 50);
    mouse(card->tile(), QEvent::MouseButtonPress, at, Qt::LeftButton);
    mouse(card->tile(), QEvent::MouseMove, at + QPointF(5, 0), Qt::LeftButton);
    mouse(card->tile(), QEvent::MouseButtonRelease, at + QPointF(5, 0), Qt::NoButton);
    EXPECT_EQ(execs, 0);
    EXPECT_EQ(dock().state().selection(), QSet<QUuid>{item.id});

    // QCursor sits outside the panel offscreen: the drop counts as elsewhere.
    mouse(card->tile(), QEvent::MouseButtonPress, at, Qt::LeftButton);
    mouse(card->tile(), QEvent::MouseMove, at + QPointF(6, 0), Qt::LeftButton);
    EXPECT_EQ(execs, 1);
    EXPECT_FALSE(DragTileRegistry::dragInProgress);
    QCoreApplication::processEvents();
    EXPECT_EQ(model->count(), 0);
    EXPECT_TRUE(dock().undoRemoval());
    EXPECT_EQ(model->count(), 1);

    // With Alt held, nothing leaves.
    input->altDown = [] { return true; };
    QCoreApplication::processEvents();
    card = root.card(0);
    ASSERT_TRUE(card);
    mouse(card->tile(), QEvent::MouseButtonPress, at, Qt::LeftButton);
    mouse(card->tile(), QEvent::MouseMove, at + QPointF(0, 8), Qt::LeftButton);
    EXPECT_EQ(execs, 2);
    EXPECT_EQ(model->count(), 1);
}

TEST_F(DockViewTest, ARubberBandOnTheBackgroundSelectsTheCardsItTouches)
{
    QList<KavoDockItem> items;
    for (int i = 0; i < 3; ++i)
        items.append(addText(QString::number(i)));
    auto& root = shown();
    root.reportFrames();
    ASSERT_EQ(dock().cardFrames().size(), 3);
    const QRectF surface = dock().surfaceFrame();
    const QRectF first = dock().cardFrames().value(items[0].id);
    const QRectF second = dock().cardFrames().value(items[1].id);
    // From the surface's corner (background) across the first two cards.
    const QPointF start = surface.topLeft() + QPointF(3, 3);
    ASSERT_TRUE(dock().isBackground(start));
    const auto global = [&](QPointF p) { return root.mapToGlobal(p); };
    QMouseEvent down(QEvent::MouseButtonPress, start, global(start), Qt::LeftButton, Qt::LeftButton,
                     {});
    EXPECT_TRUE(dock().panelMouse(down));
    const QPointF end(second.center().x(), first.center().y());
    QMouseEvent move(QEvent::MouseMove, end, global(end), Qt::NoButton, Qt::LeftButton, {});
    EXPECT_TRUE(dock().panelMouse(move));
    ASSERT_TRUE(dock().state().band());
    EXPECT_EQ(dock().state().selection(), (QSet<QUuid>{items[0].id, items[1].id}));
    EXPECT_EQ(dock().state().selectionAnchor(), items[0].id);
    QMouseEvent up(QEvent::MouseButtonRelease, end, global(end), Qt::LeftButton, Qt::NoButton, {});
    EXPECT_TRUE(dock().panelMouse(up));
    EXPECT_FALSE(dock().state().band());
    // A press on a card is the card's.
    QMouseEvent onCard(QEvent::MouseButtonPress, first.center(), global(first.center()),
                       Qt::LeftButton, Qt::LeftButton, {});
    EXPECT_FALSE(dock().panelMouse(onCard));
}

TEST_F(DockViewTest, TheDockKeepsItsCornerWhenTheShareColumnComesAndGoes)
{
    share->start();
    shown();
    const auto visible = sim.screens->list.first().visibleFrame;
    const auto rightGap = [&] { return visible.maxX() - dock().compositionFrame()->maxX(); };
    EXPECT_DOUBLE_EQ(rightGap(), 16);
    const double narrow = dock().compositionFrame()->width;
    dock().state().setDragActive(true);
    QCoreApplication::processEvents();
    EXPECT_GT(dock().compositionFrame()->width, narrow);
    EXPECT_DOUBLE_EQ(rightGap(), 16);
    dock().state().setDragActive(false);
    QCoreApplication::processEvents();
    EXPECT_DOUBLE_EQ(dock().compositionFrame()->width, narrow);
    EXPECT_DOUBLE_EQ(rightGap(), 16);
}

TEST_F(DockViewTest, DraggingASelectedCardTakesTheWholeSelectionAsOneUndoableRemoval)
{
    const QDateTime now = QDateTime::currentDateTime();
    QList<KavoDockItem> items;
    for (const char* name : {"/tmp/a.pdf", "/tmp/b.pdf", "/tmp/c.pdf"}) {
        items.append(KavoDockItem::file(QUrl::fromLocalFile(QLatin1String(name)), now));
        model->add(items.last());
    }
    auto& root = shown();
    dock().pressed(items[0].id, {});
    dock().pressed(items[2].id, Qt::ControlModifier);
    QList<QUrl> dragged;
    input->runDrag = [&](QDrag& drag) {
        dragged = drag.mimeData()->urls();
        return Qt::CopyAction;
    };
    input->altDown = [] { return false; };
    DockCard* card = root.card(2);
    ASSERT_TRUE(card);
    mouse(card->tile(), QEvent::MouseButtonPress, QPointF(50, 50), Qt::LeftButton,
          Qt::ControlModifier);
    // The Ctrl-press toggled the card out; a plain press puts the selection back to drag it.
    dock().pressed(items[2].id, Qt::ControlModifier);
    mouse(card->tile(), QEvent::MouseMove, QPointF(60, 50), Qt::LeftButton);
    EXPECT_EQ(dragged, (QList<QUrl>{*items[0].fileURL, *items[2].fileURL}));
    QCoreApplication::processEvents();
    ASSERT_EQ(model->count(), 1);
    EXPECT_EQ(model->items().first().id, items[1].id);
    EXPECT_TRUE(dock().undoRemoval());
    ASSERT_EQ(model->count(), 3);
    EXPECT_EQ(model->items()[2].id, items[2].id);

    // An unselected card drags alone.
    dock().clearSelection();
    dock().pressed(items[0].id, {});
    QCoreApplication::processEvents();
    card = root.card(1);
    ASSERT_TRUE(card);
    mouse(card->tile(), QEvent::MouseButtonPress, QPointF(50, 50), Qt::LeftButton);
    mouse(card->tile(), QEvent::MouseMove, QPointF(50, 60), Qt::LeftButton);
    EXPECT_EQ(dragged, QList<QUrl>{*items[1].fileURL});
}

TEST_F(DockViewTest, TheCapsuleEasesIntoItsTargetedLookAndKeepsStillWithReducedMotion)
{
    struct Case {
        const char* name;
        bool reduceMotion;
    };
    for (const Case& c : {Case{"motion", false}, Case{"reduced motion", true}}) {
        SCOPED_TRACE(c.name);
        Platform::Appearance::State state = sim.appearance->current;
        state.reduceMotion = c.reduceMotion;
        sim.appearance->set(state);
        DropHereCapsule capsule(DropZone::dock);
        capsule.setLook(true, true, true);
        if (c.reduceMotion) {
            // The look lands at once, colours and ring included, and the capsule keeps its size.
            EXPECT_DOUBLE_EQ(capsule.targetedProgress(), 1);
            EXPECT_DOUBLE_EQ(capsule.nearProgress(), 1);
            EXPECT_DOUBLE_EQ(capsule.scale(), 1);
            EXPECT_DOUBLE_EQ(capsule.glowOpacity(), 0.55);
            EXPECT_DOUBLE_EQ(capsule.glowRadius(), 18);
            capsule.setLook(false, true, true);
            EXPECT_DOUBLE_EQ(capsule.glowOpacity(), 0.44);
            EXPECT_DOUBLE_EQ(capsule.glowRadius(), 15);
            capsule.setLook(false, false, false);
            EXPECT_DOUBLE_EQ(capsule.glowOpacity(), 0.32);
            EXPECT_DOUBLE_EQ(capsule.glowRadius(), 12);
        } else {
            EXPECT_LT(capsule.targetedProgress(), 1);
            ASSERT_TRUE(QTest::qWaitFor([&] { return capsule.targetedProgress() == 1; }, 2000));
            EXPECT_DOUBLE_EQ(capsule.scale(), DropHereCapsule::targetedScale);
        }
        capsule.setLook(false, false, true);
        ASSERT_TRUE(QTest::qWaitFor([&] { return capsule.targetedProgress() == 0; }, 2000));
        EXPECT_DOUBLE_EQ(capsule.scale(), 1);
    }
}

TEST_F(DockViewTest, AClickHandedToTheCardItselfSelectsItLikeOneOnItsTile)
{
    addText(QStringLiteral("one"));
    const auto second = addText(QStringLiteral("two"));
    auto& root = shown();
    DockCard* card = root.card(1);
    ASSERT_TRUE(card);
    mouse(card, QEvent::MouseButtonPress, QPointF(40, 40), Qt::LeftButton);
    mouse(card, QEvent::MouseButtonRelease, QPointF(40, 40), Qt::NoButton);
    EXPECT_EQ(dock().state().selection(), QSet<QUuid>{second.id});
    // A release with no press before it is nobody's and changes nothing.
    mouse(card, QEvent::MouseButtonRelease, QPointF(40, 40), Qt::NoButton);
    EXPECT_EQ(dock().state().selection(), QSet<QUuid>{second.id});
}

TEST_F(DockViewTest, ACountChangeDissolvesOnTheDocksSpringAndLeavesNothingRunning)
{
    struct Case {
        const char* name;
        bool reduceMotion;
    };
    for (const Case& c : {Case{"motion", false}, Case{"reduced motion", true}}) {
        SCOPED_TRACE(c.name);
        Platform::Appearance::State state = sim.appearance->current;
        state.reduceMotion = c.reduceMotion;
        sim.appearance->set(state);
        model->clear();
        share->setItems({});
        share->stop();
        auto& root = shown();
        const auto fades = [&] {
            return root.findChildren<QWidget*>(QStringLiteral("dockCountFade")).size();
        };
        const auto still = [&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            if (root.isSettling() || fades() > 0)
                return false;
            for (const QAbstractAnimation* a : root.findChildren<QAbstractAnimation*>())
                if (a->state() == QAbstractAnimation::Running)
                    return false;
            return true;
        };
        ASSERT_TRUE(QTest::qWaitFor(still, 2000));

        // A change of the view state alone keeps the look as it is.
        dock().state().setNear(true);
        QCoreApplication::processEvents();
        EXPECT_FALSE(root.isSettling());
        dock().state().setNear(false);
        QCoreApplication::processEvents();

        // A new dock item, then a shared record: each change of a count dissolves.
        const auto change = [&](const std::function<void()>& apply) {
            apply();
            QCoreApplication::processEvents();
            if (c.reduceMotion) {
                EXPECT_FALSE(root.isSettling());
                EXPECT_TRUE(still());
            } else {
                EXPECT_TRUE(root.isSettling());
                EXPECT_EQ(fades(), 1);
                // The fading look is only a picture over all of the dock: clicks and drops
                // reach what lies under it.
                for (const QPoint at : {root.rect().center(), QPoint(root.width() - 40, 40)}) {
                    const QWidget* hit = root.childAt(at);
                    EXPECT_TRUE(!hit || hit->objectName() != QStringLiteral("dockCountFade"));
                }
                EXPECT_TRUE(QTest::qWaitFor(still, 2000));
            }
        };
        change([&] { addText(QStringLiteral("hello")); });
        change([&] {
            share->start();
            share->setItems({record(QStringLiteral("a.pdf"), QStringLiteral("here.local"), true)});
        });
        // Two changes in one turn make one dissolve.
        change([&] {
            addText(QStringLiteral("one"));
            addText(QStringLiteral("two"));
        });
        ASSERT_TRUE(root.card(2));
        dock().dismiss();
        QCoreApplication::processEvents();
    }
}

TEST_F(DockViewTest, TheUploadIndicatorTurnsOnlyWhileItsCardIsShownAndUploading)
{
    struct Case {
        const char* name;
        bool uploaded;
        bool fromThisMac;
        bool arriving;
        bool indicator;
    };
    for (const Case& c : {Case{"uploading", false, true, false, true},
                          Case{"uploaded here", true, true, false, false},
                          Case{"from elsewhere", true, false, false, false},
                          Case{"arriving", true, false, true, false}}) {
        SCOPED_TRACE(c.name);
        ShareCardFace face(record(QStringLiteral("a.pdf"), QStringLiteral("studio"), c.uploaded),
                           c.fromThisMac, c.arriving);
        EXPECT_EQ(face.spinner() != nullptr, c.indicator);
        EXPECT_EQ(face.findChildren<ProgressSpinner*>().size(), c.indicator ? 1 : 0);
        if (face.spinner()) {
            // Made but not on screen yet: still.
            EXPECT_FALSE(face.spinner()->isSpinning());
            EXPECT_TRUE(face.badge()->geometry().contains(
                face.badge()->mapTo(&face, face.spinner()->geometry().center())));
        }
    }

    share->start();
    KavoShareRecord sending =
        record(QStringLiteral("sending.pdf"), QStringLiteral("here.local"), false);
    share->setItems({sending});
    shown();
    const auto spinner = [&]() -> ProgressSpinner* {
        auto* card = qobject_cast<DockCard*>(dock().root()->shareColumn()->carousel()->card(0));
        auto* face = card ? qobject_cast<ShareCardFace*>(card->tile()->hostingView()) : nullptr;
        return face ? face->spinner() : nullptr;
    };
    ASSERT_TRUE(spinner());
    EXPECT_TRUE(spinner()->isSpinning());
    const int first = spinner()->step();
    EXPECT_TRUE(QTest::qWaitFor([&] { return spinner()->step() != first; }, 3000));

    dock().dismiss();
    QCoreApplication::processEvents();
    EXPECT_FALSE(spinner()->isSpinning());
    dock().show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(spinner()->isSpinning());

    // Once uploaded the badge goes, and nothing is left turning.
    sending.uploaded = true;
    share->setItems({sending});
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(spinner());
    for (const ProgressSpinner* s : dock().root()->findChildren<ProgressSpinner*>())
        EXPECT_FALSE(s->isSpinning());
}

// The long note about a sync folder no program carries wraps onto several lines: it stands
// under the share column's cards, whole, and inside the panel.
TEST_F(DockViewTest, ALongShareNoteStandsWholeUnderTheCards)
{
    share->start();
    share->setItems({record(QStringLiteral("theirs.pdf"), QStringLiteral("studio.local"), true),
                     record(QStringLiteral("mine.pdf"), QStringLiteral("here.local"), true)});
    share->setMessage(KavoShareModel::uncarriedNotice(
        QStringLiteral("/home/someone/.local/share/Tolvane/Sync/iCloud.com.varnoli.tolvane")));
    FloatingDockRoot& root = shown();
    QCoreApplication::processEvents();
    QLabel* note = root.shareColumn()->note();
    ASSERT_TRUE(note->isVisible());
    const auto inRoot = [&](const QWidget* w) {
        return QRect(w->mapTo(&root, QPoint(0, 0)), w->size());
    };
    const QRect noteFrame = inRoot(note);
    EXPECT_GE(note->height(), note->heightForWidth(note->width())) << "the text is cut";
    for (const DockCard* card : root.shareColumn()->findChildren<DockCard*>()) {
        if (card->isVisible()) {
            EXPECT_FALSE(inRoot(card).intersects(noteFrame));
        }
    }
    EXPECT_FALSE(inRoot(root.shareColumn()->capsule()).intersects(noteFrame));
    EXPECT_TRUE(root.rect().contains(noteFrame));
}

// A note can stay up as long as its cause lasts: a click on it puts it away where it stands.
// The share column's note stays away until it has something else to say; the dock's notice
// goes at once, and the dock with it when it holds nothing.
TEST_F(DockViewTest, AClickOnANotePutsItAwayUntilItSaysSomethingElse)
{
    share->start();
    share->setItems({record(QStringLiteral("theirs.pdf"), QStringLiteral("studio.local"), true)});
    share->setMessage(QStringLiteral("Couldn't share “a.pdf”."));
    addText(QStringLiteral("kept"));
    FloatingDockRoot& root = shown();
    QLabel* note = root.shareColumn()->note();
    ASSERT_TRUE(note->isVisible());
    mouse(note, QEvent::MouseButtonPress, QPointF(4, 4), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_FALSE(note->isVisible());
    root.refresh();
    EXPECT_FALSE(note->isVisible()) << "the same note stays away";
    share->setMessage(QStringLiteral("Couldn't share “b.pdf”."));
    QCoreApplication::processEvents();
    root.refresh();
    EXPECT_TRUE(note->isVisible()) << "a new one shows";

    root.showNotice(QStringLiteral("That drop held nothing Kavo Dock can keep."));
    ASSERT_TRUE(root.notice()->isVisible());
    mouse(root.notice(), QEvent::MouseButtonPress, QPointF(4, 4), Qt::LeftButton);
    EXPECT_FALSE(root.notice()->isVisible());
    EXPECT_TRUE(dock().isVisible()) << "the dock still holds its items";
}
