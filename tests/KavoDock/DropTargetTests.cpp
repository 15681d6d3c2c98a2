#include "KavoDock/DraggableTile.h"
#include "KavoDock/KavoDockDropTarget.h"
#include "KavoDock/KavoDockInput.h"
#include "Platform/Pasteboard.h"
#include "Support/SimPlatform.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace {

// A host 200 wide: the share zone left of x 100, the dock zone right of it.
class DropTargetTest : public SimPlatformTest {
protected:
    void SetUp() override
    {
        SimPlatformTest::SetUp();
        host.resize(200, 100);
        files.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a.pdf")),
                       QUrl::fromLocalFile(QStringLiteral("/tmp/b.pdf"))});
    }
    void TearDown() override
    {
        DragTileRegistry::dragInProgress = false;
        DragTileRegistry::dragSourceZone.reset();
        SimPlatformTest::TearDown();
    }
    KavoDockDropTarget::DropView* panelTarget()
    {
        return PanelDropTarget{[](double x) { return x < 100 ? DropZone::share : DropZone::dock; },
                               [this](std::optional<DropZone> zone) { zones.append(zone); },
                               [this](DropZone zone, const QList<KavoDockItem>& items) {
                                   zoneDrops.append({zone, int(items.size())});
                               }}
            .attach(&host);
    }
    KavoDockDropTarget::DropView* areaTarget()
    {
        return KavoDockDropTarget{[this](bool on) { targeted.append(on); },
                                  [this](const QList<KavoDockItem>& items) { dropped += items; }}
            .attach(&host);
    }
    bool enter(double x, const QMimeData& data)
    {
        QDragEnterEvent e(QPoint(int(x), 40), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(&host, &e);
        return e.isAccepted() && e.dropAction() == Qt::CopyAction;
    }
    bool move(double x, const QMimeData& data)
    {
        QDragMoveEvent e(QPoint(int(x), 40), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(&host, &e);
        return e.isAccepted();
    }
    void leave()
    {
        QDragLeaveEvent e;
        QApplication::sendEvent(&host, &e);
    }
    bool drop(double x, const QMimeData& data)
    {
        QDropEvent e(QPointF(x, 40), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(&host, &e);
        return e.isAccepted();
    }

    QWidget host;
    QMimeData files;
    QList<std::optional<DropZone>> zones;
    QList<std::pair<DropZone, int>> zoneDrops;
    QList<bool> targeted;
    QList<KavoDockItem> dropped;
};

} // namespace

TEST_F(DropTargetTest, ZonesAreToldOncePerChangeAndADropGoesToTheZoneItWasOver)
{
    panelTarget();
    EXPECT_TRUE(enter(150, files));
    EXPECT_TRUE(move(160, files));
    EXPECT_TRUE(move(40, files));
    EXPECT_TRUE(move(30, files));
    EXPECT_EQ(zones, (QList<std::optional<DropZone>>{DropZone::dock, DropZone::share}));
    EXPECT_TRUE(drop(30, files));
    // The drop clears the zone once and delivers both files to the share zone, never to onDrop.
    EXPECT_EQ(zones.last(), std::nullopt);
    EXPECT_EQ(zones.size(), 3);
    ASSERT_EQ(zoneDrops.size(), 1);
    EXPECT_EQ(zoneDrops.first(), std::pair(DropZone::share, 2));
}

TEST_F(DropTargetTest, LeavingTellsTheAreaAndClearsTheZoneWithoutDelivering)
{
    auto* view = areaTarget();
    view->zoneAt = [](double) { return DropZone::dock; };
    view->onZoneTargeted = [this](std::optional<DropZone> zone) { zones.append(zone); };
    EXPECT_TRUE(enter(150, files));
    EXPECT_TRUE(move(160, files));
    leave();
    EXPECT_EQ(targeted, (QList<bool>{true, false}));
    EXPECT_EQ(zones, (QList<std::optional<DropZone>>{DropZone::dock, std::nullopt}));
    EXPECT_TRUE(dropped.isEmpty());
}

TEST_F(DropTargetTest, OurOwnTilesAreRefusedOverTheirZoneAndByTargetsWithoutZones)
{
    struct Case {
        const char* name;
        bool zoned;
        std::optional<DropZone> source;
        double x;
        bool taken;
    };
    const Case cases[] = {
        {"a panel tile over the panel", false, std::nullopt, 150, false},
        {"a dock card over the panel", false, DropZone::dock, 150, false},
        {"a panel tile over the floating dock", true, std::nullopt, 150, false},
        {"a dock card over its own zone", true, DropZone::dock, 150, false},
        {"a dock card over the share zone", true, DropZone::dock, 40, true},
        {"a share card over the dock zone", true, DropZone::share, 150, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        zoneDrops.clear();
        dropped.clear();
        targeted.clear();
        auto* view = c.zoned ? panelTarget() : areaTarget();
        DragTileRegistry::dragInProgress = true;
        DragTileRegistry::dragSourceZone = c.source;
        enter(c.x, files);
        EXPECT_EQ(move(c.x, files), c.taken);
        EXPECT_EQ(drop(c.x, files), c.taken);
        EXPECT_EQ(int(zoneDrops.size() + dropped.size()), c.taken ? 1 : 0);
        if (!c.zoned) {
            EXPECT_FALSE(targeted.contains(true));
        }
        delete view;
    }
}

TEST_F(DropTargetTest, ADropFromASourceThatNeverAnsweredIsRefusedWithAReason)
{
    struct Case {
        const char* name;
        bool answers;
        bool askedBack; // the answer came before the drop
        bool taken;
    };
    const Case cases[] = {
        {"a source that answers", true, true, true},
        {"a source that gave no answer within the bound", false, true, false},
        {"an answer still on its way reads as before", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget area;
        area.resize(200, 100);
        QStringList refusals;
        int delivered = 0;
        auto* view = PanelDropTarget{
            [](double) { return DropZone::dock; }, [](std::optional<DropZone>) {},
            [&](DropZone, const QList<KavoDockItem>& items) {
                delivered += int(items.size());
            }}.attach(&area);
        view->onRefused = [&](const QString& why) { refusals.append(why); };
        sim.dragPasteboard->sourceAnswers = c.answers;
        const int asks = sim.dragPasteboard->asks;
        QDragEnterEvent entering(QPoint(150, 40), Qt::CopyAction, &files, Qt::LeftButton, {});
        QApplication::sendEvent(&area, &entering);
        EXPECT_EQ(sim.dragPasteboard->asks, asks + 1);
        if (c.askedBack)
            QCoreApplication::processEvents();
        QDropEvent dropping(QPointF(150, 40), Qt::CopyAction, &files, Qt::LeftButton, {});
        QApplication::sendEvent(&area, &dropping);
        EXPECT_EQ(dropping.isAccepted(), c.taken);
        EXPECT_EQ(delivered, c.taken ? 2 : 0);
        EXPECT_EQ(refusals, c.taken ? QStringList()
                                    : QStringList{KavoDockDropTarget::DropView::notice(
                                          KavoDockDropTarget::DropView::Refusal::silentSource,
                                          DropZone::dock)});
        QCoreApplication::processEvents(); // a late answer finds the next drag's asking
    }
}

TEST_F(DropTargetTest, ADropWhoseOfferedContentNeverCameSaysSoButBlankTextStaysQuiet)
{
    struct Case {
        const char* name;
        QByteArray text;
        QStringList refusals;
    };
    const Case cases[] = {
        {"text that never came",
         QByteArray(),
         {KavoDockDropTarget::DropView::notice(KavoDockDropTarget::DropView::Refusal::emptyAnswer,
                                               DropZone::dock)}},
        {"blank text", QByteArray(" \n "), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget area;
        area.resize(200, 100);
        QStringList refusals;
        auto* view = PanelDropTarget{
            [](double) { return DropZone::dock; }, [](std::optional<DropZone>) {},
            [](DropZone, const QList<KavoDockItem>&) {
            }}.attach(&area);
        view->onRefused = [&](const QString& why) { refusals.append(why); };
        QMimeData data;
        data.setData(QStringLiteral("text/plain"), c.text);
        QDragEnterEvent entering(QPoint(150, 40), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(&area, &entering);
        QDropEvent dropping(QPointF(150, 40), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(&area, &dropping);
        EXPECT_FALSE(dropping.isAccepted());
        EXPECT_EQ(refusals, c.refusals);
    }
}

TEST_F(DropTargetTest, BlankTextIsShownAcceptableButTheDropTakesNothing)
{
    areaTarget();
    QMimeData blank;
    blank.setText(QStringLiteral("  \n\t "));
    EXPECT_TRUE(enter(100, blank));
    EXPECT_FALSE(drop(100, blank));
    EXPECT_TRUE(dropped.isEmpty());
    QMimeData word;
    word.setText(QStringLiteral(" word "));
    EXPECT_TRUE(enter(100, word));
    EXPECT_TRUE(drop(100, word));
    ASSERT_EQ(dropped.size(), 1);
    EXPECT_EQ(dropped.first().text, QStringLiteral(" word "));
}

// The drag source under every tile --------------------------------------------------------------

namespace {

class DraggableTileTest : public SimPlatformTest {
protected:
    void SetUp() override
    {
        SimPlatformTest::SetUp();
        KavoDockInput::install(input);
    }
    void TearDown() override
    {
        KavoDockInput::install(nullptr);
        DragTileRegistry::dragInProgress = false;
        DragTileRegistry::dragSourceZone.reset();
        SimPlatformTest::TearDown();
    }
    // The drag loop the tests script; unscripted, it is the real one.
    std::shared_ptr<ScriptedKavoDockInput> input = std::make_shared<ScriptedKavoDockInput>();
    void mouse(QWidget* w, QEvent::Type type, QPointF at, Qt::MouseButtons buttons)
    {
        QMouseEvent e(type, at, w->mapToGlobal(at), Qt::LeftButton, buttons, {});
        QApplication::sendEvent(w, &e);
    }
    // A press at (20, 20), a move by `distance` and a release there.
    void pressMoveRelease(QWidget* w, double distance)
    {
        mouse(w, QEvent::MouseButtonPress, QPointF(20, 20), Qt::LeftButton);
        mouse(w, QEvent::MouseMove, QPointF(20 + distance, 20), Qt::LeftButton);
        mouse(w, QEvent::MouseButtonRelease, QPointF(20 + distance, 20), Qt::NoButton);
    }
};

} // namespace

TEST_F(DraggableTileTest, APressIsAClickUntilSixPointsAndAClickCopiesOnlyWithoutItsOwnHandler)
{
    struct Case {
        const char* name;
        bool ownClick;
        double distance;
        bool dragged;
        bool copied;
    };
    const Case cases[] = {
        {"a panel tile moved 5 points", false, 5, false, true},
        {"a panel tile moved 6 points", false, 6, true, false},
        {"a card moved 5 points", true, 5, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim.pasteboard->general().clearContents();
        int drags = 0;
        int clicks = 0;
        std::optional<DropZone> zoneDuringDrag;
        input->runDrag = [&](QDrag& drag) {
            ++drags;
            zoneDuringDrag = DragTileRegistry::dragSourceZone;
            EXPECT_EQ(drag.mimeData()->text(), QStringLiteral("held"));
            return Qt::IgnoreAction;
        };
        DraggableTile tile;
        tile.pasteboardWriter = [] { return DockPasteboardWriter{{}, QStringLiteral("held")}; };
        tile.zone = DropZone::share;
        if (c.ownClick)
            tile.onClick = [&](Qt::KeyboardModifiers) { ++clicks; };
        std::unique_ptr<DragSourceContainerView> view(
            tile.make(new QLabel(QStringLiteral("x")), nullptr));
        view->resize(60, 60);
        pressMoveRelease(view.get(), c.distance);
        EXPECT_EQ(drags, c.dragged ? 1 : 0);
        if (c.dragged) {
            EXPECT_EQ(zoneDuringDrag, DropZone::share);
        }
        EXPECT_EQ(clicks, c.ownClick && !c.dragged ? 1 : 0);
        EXPECT_EQ(sim.pasteboard->general().string(),
                  c.copied ? std::optional(QStringLiteral("held")) : std::nullopt);
        EXPECT_FALSE(DragTileRegistry::dragInProgress);
    }
}

TEST_F(DraggableTileTest, ATileWithNothingToDragResetsTheDragStateAndNeverStartsOne)
{
    int drags = 0;
    input->runDrag = [&](QDrag&) {
        ++drags;
        return Qt::CopyAction;
    };
    bool ended = false;
    DraggableTile tile;
    tile.pasteboardWriter = [] { return std::optional<DockPasteboardWriter>(); };
    tile.groupItems = [](QWidget*) { return QList<DraggingItem>(); };
    tile.onDragEnded = [&](bool) { ended = true; };
    tile.zone = DropZone::dock;
    std::unique_ptr<DragSourceContainerView> view(tile.make(new QWidget, nullptr));
    view->resize(60, 60);
    pressMoveRelease(view.get(), 10);
    EXPECT_EQ(drags, 0);
    EXPECT_FALSE(ended);
    EXPECT_FALSE(DragTileRegistry::dragInProgress);
    EXPECT_FALSE(DragTileRegistry::dragSourceZone);
}

TEST_F(DraggableTileTest, TheRegistryFollowsTheTileIDAndForgetsOnlyItsOwnEntry)
{
    const QUuid first = QUuid::createUuid();
    const QUuid second = QUuid::createUuid();
    DraggableTile tile;
    tile.tileID = first;
    std::unique_ptr<DragSourceContainerView> view(tile.make(new QWidget, nullptr));
    view->resize(60, 60);
    view->show();
    EXPECT_EQ(DragTileRegistry::view(first), view.get());
    // A later tile for the same id takes the entry; the first one going leaves it alone.
    std::unique_ptr<DragSourceContainerView> other(tile.make(new QWidget, nullptr));
    other->resize(60, 60);
    other->show();
    tile.tileID = second;
    tile.update(*view);
    EXPECT_EQ(DragTileRegistry::view(first), other.get());
    EXPECT_EQ(DragTileRegistry::view(second), view.get());
    other->hide();
    EXPECT_EQ(DragTileRegistry::view(first), nullptr);
    view.reset();
    EXPECT_EQ(DragTileRegistry::view(second), nullptr);
}
