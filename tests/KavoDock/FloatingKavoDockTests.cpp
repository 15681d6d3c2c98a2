#include "Files/FloatingDesktopState.h"
#include "Floating/Panels/FloatingHitRegion.h"
#include "Floating/Panels/FloatingPanel.h"
#include "Floating/StatusItems/StatusItems.h"
#include "KavoDock/FloatingDockRoot.h"
#include "KavoDock/FloatingKavoDock.h"
#include "KavoDock/KavoDockDrag.h"
#include "KavoDock/KavoDockHost.h"
#include "KavoDock/KavoDockModel.h"
#include "KavoDock/KavoDockPanel.h"
#include "KavoDock/KavoShareModel.h"
#include "Platform/UserDefaults.h"
#include "Support/SimPlatform.h"
#include "Support/WaitFor.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// An app whose Shelf tiles carry the text "shelf tile".
class ShelfTileHost final : public KavoDockHost {
public:
    bool isInternalShelfDrag(const QString& text) const override
    {
        return text == QLatin1String("shelf tile");
    }
};

class FloatingKavoDockTest : public SimPlatformTest {
protected:
    void SetUp() override
    {
        SimPlatformTest::SetUp();
        setIdentity(QStringLiteral("com.varnoli.tolvane"));
        sim.paths->setRoot(cacheDir.path());
        StatusItems::resetSharedForTesting();
        dock().resetForTesting();
        model = std::make_unique<KavoDockModel>();
        share = std::make_unique<KavoShareModel>(QStringLiteral("here.local"));
        KavoDockHost::install(std::make_shared<ShelfTileHost>());
        dock().start(model.get(), share.get());
    }
    void TearDown() override
    {
        dock().resetForTesting();
        KavoDockHost::install(nullptr);
        DragTileRegistry::dragInProgress = false;
        DragTileRegistry::dragSourceZone.reset();
        model.reset();
        share.reset();
        StatusItems::resetSharedForTesting();
        SimPlatformTest::TearDown();
    }
    static FloatingKavoDock& dock() { return FloatingKavoDock::shared(); }
    // Another program starts a drag with the left button held.
    void drag(std::optional<QStringList> types = QStringList{QStringLiteral("text/uri-list")},
              std::optional<QString> text = std::nullopt, bool buttonDown = true)
    {
        sim.pointer->buttons = buttonDown ? Qt::LeftButton : Qt::NoButton;
        sim.dragPasteboard->startDrag(std::move(text), std::move(types));
        QCoreApplication::processEvents();
    }
    void release()
    {
        sim.pointer->buttons = Qt::NoButton;
        sim.statusBar->simulateGlobalMouseUp(Platform::MouseButton::left);
    }
    KavoDockItem addText(const QString& text)
    {
        const auto item = KavoDockItem::fromText(text, QDateTime::currentDateTime());
        model->add(item);
        return item;
    }
    void settleFully()
    {
        for (int i = 0; i < 20 && dock().settleTimer().isActive(); ++i)
            dock().settleTick();
    }

    QTemporaryDir cacheDir;
    std::unique_ptr<KavoDockModel> model;
    std::unique_ptr<KavoShareModel> share;
};

} // namespace

TEST_F(FloatingKavoDockTest, PopsOnlyWithTheLeftButtonASupportedTypeAndNoShelfDrag)
{
    struct Case {
        const char* name;
        std::optional<QStringList> types;
        std::optional<QString> text;
        bool buttonDown;
        bool enabled;
        bool pops;
    };
    const Case cases[] = {
        {"a file with the button down",
         QStringList{QStringLiteral("text/uri-list")},
         {},
         true,
         true,
         true},
        {"types that cannot be read", std::nullopt, {}, true, true, true},
        {"button already up", QStringList{QStringLiteral("text/uri-list")}, {}, false, true, false},
        {"only unknown types",
         QStringList{QStringLiteral("x-custom/thing")},
         {},
         true,
         true,
         false},
        {"no types at all", QStringList{}, {}, true, true, false},
        {"a Shelf tile", QStringList{QStringLiteral("text/plain")}, QStringLiteral("shelf tile"),
         true, true, false},
        {"the dock switched off", QStringList{QStringLiteral("image/png")}, {}, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dock().resetForTesting();
        model->setEnabled(c.enabled);
        dock().start(model.get(), share.get());
        drag(c.types, c.text, c.buttonDown);
        EXPECT_EQ(dock().state().dragActive(), c.pops);
        EXPECT_EQ(dock().isVisible(), c.pops);
        if (c.pops) {
            EXPECT_EQ(dock().panel()->level(), FloatingKavoDock::draggingLevel);
        } else {
            const auto lines = sim.log->messages(FloatingKavoDock::logCategory);
            EXPECT_TRUE(lines.last().startsWith(QLatin1String("drag noticed, ignored")));
        }
        release();
        settleFully();
    }
}

TEST_F(FloatingKavoDockTest, ADragBeforeStartAndOwnMenuBarTilesPopNothing)
{
    dock().resetForTesting();
    sim.pointer->buttons = Qt::LeftButton;
    sim.dragPasteboard->startDrag(QStringLiteral("x"), QStringList{QStringLiteral("text/plain")});
    dock().start(model.get(), share.get());
    QCoreApplication::processEvents();
    EXPECT_FALSE(dock().state().dragActive());

    // A tile of the menu-bar panel (no zone) is ours: not even logged.
    DragTileRegistry::dragInProgress = true;
    const auto before = sim.log->messages(FloatingKavoDock::logCategory).size();
    drag();
    EXPECT_FALSE(dock().state().dragActive());
    EXPECT_EQ(sim.log->messages(FloatingKavoDock::logCategory).size(), before);
    // A card of the dock's own zone drags like any other.
    DragTileRegistry::dragSourceZone = DropZone::dock;
    drag();
    EXPECT_TRUE(dock().state().dragActive());
}

TEST_F(FloatingKavoDockTest, SettlesAfterTheReleaseWaitingForADropThatDelivers)
{
    drag();
    ASSERT_TRUE(dock().isTrackingDrag());
    // Nothing held: gone 0.3 s after the release.
    release();
    EXPECT_FALSE(dock().state().dragActive());
    EXPECT_EQ(dock().panel()->level(), FloatingKavoDock::restingLevel);
    ASSERT_TRUE(dock().settleTimer().isActive());
    EXPECT_EQ(dock().settleTimer().interval(), FloatingKavoDock::settleMilliseconds);
    EXPECT_TRUE(dock().isVisible());
    dock().settleTick();
    EXPECT_FALSE(dock().isVisible());

    // Released over the dock zone: held in 0.1-s steps while the drop delivers.
    drag();
    dock().state().setTargeted(true);
    release();
    EXPECT_TRUE(dock().state().dropPending());
    dock().settleTick();
    for (int step = 0; step < 3; ++step) {
        ASSERT_TRUE(dock().settleTimer().isActive());
        EXPECT_EQ(dock().settleTimer().interval(), FloatingKavoDock::dropWaitMilliseconds);
        dock().settleTick();
    }
    EXPECT_TRUE(dock().isVisible());
    dock().deliverDrop(DropZone::dock, {KavoDockItem::fromText(QStringLiteral("dropped"),
                                                               QDateTime::currentDateTime())});
    EXPECT_FALSE(dock().state().dropPending());
    dock().settleTick();
    EXPECT_FALSE(dock().settleTimer().isActive());
    EXPECT_TRUE(dock().isVisible());
    EXPECT_EQ(model->count(), 1);

    // A drop that never comes: held ten steps (1.3 s in all), then gone with nothing held.
    model->clear();
    QCoreApplication::processEvents();
    drag();
    dock().state().setTargeted(true);
    release();
    int ticks = 0;
    while (dock().settleTimer().isActive() && ticks < 30) {
        dock().settleTick();
        ++ticks;
    }
    EXPECT_EQ(ticks, 1 + FloatingKavoDock::dropWaitSteps);
    EXPECT_FALSE(dock().state().dropPending());
    EXPECT_FALSE(dock().isVisible());
}

// Capture takes every panel out of its picture, the dock's too; a dock that holds something
// comes back once the screenshot program is done, one that holds nothing stays away.
TEST_F(FloatingKavoDockTest, ADockThatHoldsSomethingComesBackAfterACapture)
{
    QTemporaryDir desktop;
    FloatingDesktopState::shared().useFolderForTesting(desktop.path());
    for (const bool holds : {true, false}) {
        SCOPED_TRACE(holds ? "holding a card" : "empty");
        model->clear();
        if (holds)
            addText(QStringLiteral("kept"));
        QCoreApplication::processEvents();
        // Shown as by a drag in progress: an empty dock is up only while something drags.
        dock().show();
        ASSERT_TRUE(dock().isVisible());
        const int before = sim.screenshots->captures;
        FloatingDesktopState::shared().capture();
        EXPECT_FALSE(dock().isVisible());
        ASSERT_TRUE(waitFor([&] { return sim.screenshots->captures == before + 1; }));
        // The program runs: the dock stays out of the picture.
        QCoreApplication::processEvents();
        EXPECT_FALSE(dock().isVisible());
        ASSERT_TRUE(sim.screenshots->endCapture);
        std::exchange(sim.screenshots->endCapture, {})();
        QCoreApplication::processEvents();
        EXPECT_EQ(dock().isVisible(), holds);
    }
}

TEST_F(FloatingKavoDockTest, MinimizedDockReturnsToItsCountedStatusItem)
{
    addText(QStringLiteral("one"));
    QCoreApplication::processEvents();
    dock().show();
    dock().minimize();
    EXPECT_FALSE(dock().isVisible());
    ASSERT_TRUE(dock().isStatusItemShown());
    auto* item = StatusItems::shared().item(StatusItems::Role::kavoDock());
    ASSERT_TRUE(item);
    EXPECT_EQ(item->button().title(), QStringLiteral(" 1"));
    EXPECT_EQ(item->button().toolTip(),
              QStringLiteral("Kavo Dock and Kavo Share — 1 item. Click to show."));

    // A drag that adds nothing brings the dock up and puts it back into its icon.
    drag();
    EXPECT_TRUE(dock().isVisible());
    EXPECT_FALSE(dock().isStatusItemShown());
    release();
    settleFully();
    EXPECT_FALSE(dock().isVisible());
    EXPECT_TRUE(dock().state().minimized());
    EXPECT_TRUE(dock().isStatusItemShown());
    addText(QStringLiteral("two"));
    addText(QStringLiteral("three"));
    QCoreApplication::processEvents();
    EXPECT_EQ(item->button().title(), QStringLiteral(" 3"));
    EXPECT_EQ(item->button().toolTip(),
              QStringLiteral("Kavo Dock and Kavo Share — 3 items. Click to show."));

    // Clicking the icon restores the dock; emptying it hides the icon.
    item->button().sendClick(Platform::MouseButton::left);
    EXPECT_TRUE(dock().isVisible());
    EXPECT_FALSE(dock().isStatusItemShown());
    dock().minimize();
    model->clear();
    QCoreApplication::processEvents();
    EXPECT_FALSE(dock().isStatusItemShown());
    EXPECT_FALSE(dock().state().minimized());
}

TEST_F(FloatingKavoDockTest, SelectionPrunedOnEveryChangeAndDeleteUndoRedo)
{
    QList<KavoDockItem> items;
    for (int i = 0; i < 6; ++i)
        items.append(addText(QString::number(i)));
    QCoreApplication::processEvents();
    dock().show();
    dock().pressed(items[1].id, {});
    dock().pressed(items[2].id, Qt::ControlModifier);
    dock().pressed(items[4].id, Qt::ControlModifier);
    EXPECT_EQ(dock().state().selection().size(), 3);

    model->remove(items[2]);
    QCoreApplication::processEvents();
    EXPECT_EQ(dock().state().selection(), (QSet<QUuid>{items[1].id, items[4].id}));
    EXPECT_EQ(dock().state().selectionAnchor(), items[4].id);
    model->remove(items[4]);
    QCoreApplication::processEvents();
    EXPECT_FALSE(dock().state().selectionAnchor());

    // Shift-, Alt- and Meta-Delete remove nothing; Delete and Ctrl-Delete remove the selection.
    for (auto m : {Qt::ShiftModifier, Qt::AltModifier, Qt::MetaModifier}) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Delete, m);
        EXPECT_FALSE(dock().handleKey(key));
    }
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Backspace, Qt::ControlModifier);
    EXPECT_TRUE(dock().handleKey(del));
    EXPECT_FALSE(model->contains(items[1].id));
    EXPECT_TRUE(dock().state().selection().isEmpty());

    QKeyEvent undo(QEvent::KeyPress, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(dock().handleKey(undo));
    EXPECT_EQ(model->items()[1].id, items[1].id);
    EXPECT_EQ(dock().state().selection(), QSet<QUuid>{items[1].id});
    QKeyEvent redo(QEvent::KeyPress, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(dock().handleKey(redo));
    EXPECT_FALSE(model->contains(items[1].id));
    EXPECT_TRUE(dock().handleKey(undo));
    EXPECT_FALSE(dock().handleKey(undo));

    // Ctrl+A with items selects everything.
    QKeyEvent all(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier);
    EXPECT_TRUE(dock().handleKey(all));
    EXPECT_EQ(dock().state().selection().size(), model->count());
}

TEST_F(FloatingKavoDockTest, UndoWhileHiddenShowsTheDockAndSwitchingOffForgetsUndo)
{
    const auto a = addText(QStringLiteral("a"));
    QCoreApplication::processEvents();
    dock().show();
    dock().removeUndoably({a});
    QCoreApplication::processEvents();
    EXPECT_FALSE(dock().isVisible());
    EXPECT_TRUE(dock().undoRemoval());
    QCoreApplication::processEvents();
    EXPECT_TRUE(dock().isVisible());

    dock().removeUndoably({a});
    model->setEnabled(false);
    EXPECT_EQ(dock().history().undoCount(), 0);
    EXPECT_FALSE(dock().undoRemoval());
}

TEST_F(FloatingKavoDockTest, PlacedAtTheSavedOffsetFromTheTopRight)
{
    addText(QStringLiteral("a"));
    QCoreApplication::processEvents();
    dock().show();
    const auto c = dock().compositionFrame();
    ASSERT_TRUE(c);
    const auto visible = sim.screens->list.first().visibleFrame;
    EXPECT_DOUBLE_EQ(visible.maxX() - c->maxX(), 16);
    EXPECT_DOUBLE_EQ(visible.maxY() - c->maxY(), 10);

    Platform::userDefaults().setDouble(QStringLiteral("kavoDock.floating.offsetX"), 100);
    Platform::userDefaults().setDouble(QStringLiteral("kavoDock.floating.offsetY"), 40);
    dock().dismiss();
    dock().show();
    const auto moved = dock().compositionFrame();
    EXPECT_DOUBLE_EQ(visible.maxX() - moved->maxX(), 100);
    EXPECT_DOUBLE_EQ(visible.maxY() - moved->maxY(), 40);
    dock().resetPositionForTesting();
    EXPECT_EQ(dock().offset(), (DockPlacement::Offset{16, 10}));
}

TEST_F(FloatingKavoDockTest, StandsUnderOurOwnStatusBarWindow)
{
    addText(QStringLiteral("a"));
    QCoreApplication::processEvents();
    auto item = sim.statusBar->makeItem(Platform::StatusBar::squareLength);
    sim.statusBar->place(*item, {1400, 852, 28, 24});
    dock().show();
    const auto c = dock().compositionFrame();
    ASSERT_TRUE(c);
    EXPECT_DOUBLE_EQ(852 - c->maxY(), 10);
    EXPECT_DOUBLE_EQ(1440 - c->maxX(), 16);
}

TEST_F(FloatingKavoDockTest, AShareFromAnotherComputerMinimizesAHiddenDockThatHoldsItems)
{
    share->start();
    KavoShareRecord mine;
    mine.id = QUuid::createUuid();
    mine.origin = QStringLiteral("here.local");
    mine.uploaded = true;
    share->setItems({mine});
    QCoreApplication::processEvents();
    // A record of this computer minimizes nothing.
    EXPECT_FALSE(dock().state().minimized());

    KavoShareRecord theirs = mine;
    theirs.id = QUuid::createUuid();
    theirs.origin = QStringLiteral("studio.local");
    share->setItems({theirs, mine});
    QCoreApplication::processEvents();
    EXPECT_TRUE(dock().state().minimized());
    ASSERT_TRUE(dock().isStatusItemShown());
    auto* item = StatusItems::shared().item(StatusItems::Role::kavoDock());
    EXPECT_EQ(item->button().title(), QStringLiteral(" 2"));

    // While the dock is open an arrival leaves it open.
    dock().restore();
    KavoShareRecord another = theirs;
    another.id = QUuid::createUuid();
    share->setItems({another, theirs, mine});
    QCoreApplication::processEvents();
    EXPECT_FALSE(dock().state().minimized());
    EXPECT_TRUE(dock().isVisible());
}

TEST_F(FloatingKavoDockTest, TheStatusItemTakesDropsWhileMinimized)
{
    addText(QStringLiteral("one"));
    QCoreApplication::processEvents();
    dock().show();
    dock().minimize();
    auto* item = StatusItems::shared().item(StatusItems::Role::kavoDock());
    ASSERT_TRUE(item && item->button().acceptsDrop && item->button().dropped);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a.pdf"))});
    EXPECT_TRUE(item->button().acceptsDrop(data));
    item->button().dropped(data);
    QCoreApplication::processEvents();
    EXPECT_EQ(model->count(), 2);
    EXPECT_TRUE(dock().state().minimized());
    EXPECT_EQ(item->button().title(), QStringLiteral(" 2"));
    // A tile of the menu-bar panel is ours and refused.
    DragTileRegistry::dragInProgress = true;
    EXPECT_FALSE(item->button().acceptsDrop(data));
}
