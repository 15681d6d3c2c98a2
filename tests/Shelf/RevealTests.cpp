#include "ShelfFixture.h"

#include "Floating/Panels/FloatingPanel.h"
#include "Floating/Panels/FloatingSurface.h"
#include "Floating/StatusItems/GridProbes.h"
#include "Platform/PanelWindows.h"
#include "Platform/StatusBar.h"
#include "Shelf/AllowListOpening.h"
#include "Shelf/FloatingShelf.h"
#include "Shelf/LocateOverlay.h"
#include "Shelf/RevealPanel.h"
#include "Shelf/ShelfLayoutProbes.h"
#include "Shelf/ShelfViews.h"
#include "StoreKit/FeatureFile.h"
#include "Support/WaitFor.h"

#include <QEnterEvent>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>

class RevealTest : public ShelfTest {
protected:
    void SetUp() override
    {
        ShelfTest::SetUp();
        FloatingShelf::resetSharedForTesting();
        addApp(50, {QStringLiteral("Mail")});
        addApp(51, {QStringLiteral("Chat")});
        addApp(52, {QStringLiteral("Notes")});
        model().rescan();
        sim.statusBar->place(*controller().revealItem(), {1380, 876, 24, 24});
    }
    void TearDown() override
    {
        if (auto* ring = LocateOverlay::current())
            delete ring;
        FloatingShelf::resetSharedForTesting();
        ShelfTest::TearDown();
    }
    MenuBarController& controller() { return MenuBarController::shared(); }
    void clickShelfIcon() { controller().toggle(); }
    const MenuBarItemID mail = itemID(QStringLiteral("app.50"));
    const MenuBarItemID chat = itemID(QStringLiteral("app.51"));
};

TEST_F(RevealTest, OtherBuildsOpenTheStripOfShelvedItemsUnderTheIcon)
{
    model().setTier(Tier::hidden, chat);
    model().setTier(Tier::hidden, mail);
    model().setTier(Tier::alwaysHidden, itemID(QStringLiteral("app.52")));
    controller().setRevealed(true);

    RevealPanel* panel = controller().revealPanel();
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_FALSE(FloatingShelf::shared().isVisible()) << "not the floating Shelf";
    // Only the "Shelved" tier, in its order; 24 pt icons with 8 pt around them.
    EXPECT_EQ(panel->view()->itemIDs(), (QList<MenuBarItemID>{chat, mail}));
    ASSERT_EQ(panel->view()->buttons().size(), 2);
    EXPECT_EQ(panel->view()->buttons().first()->size(), QSize(40, 40));
    EXPECT_EQ(panel->view()->buttons().first()->toolTip(), QStringLiteral("Chat"));
    // Its right edge on the icon's, 4 pt below it.
    const auto button = controller().revealButtonScreenFrame();
    ASSERT_TRUE(button);
    EXPECT_DOUBLE_EQ(panel->frame().maxX(), button->maxX());
    EXPECT_DOUBLE_EQ(panel->frame().maxY(), button->minY() - 4);

    // A button opens its item and closes the strip.
    panel->view()->buttons().first()->click();
    ASSERT_EQ(model().openings().size(), 1);
    EXPECT_EQ(model().openings().first()->itemID(), chat);
    EXPECT_FALSE(controller().isRevealed());
    EXPECT_FALSE(panel->isVisible());
}

TEST_F(RevealTest, TheStripSaysNothingHiddenAndEscapeClosesIt)
{
    // An item whose app quit and that left no record gets no button either.
    model().setTier(Tier::hidden, itemID(QStringLiteral("gone.app")));
    clickShelfIcon();
    ASSERT_TRUE(controller().isRevealed());
    RevealPanel* panel = controller().revealPanel();
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->view()->buttons().isEmpty());
    auto* note = panel->view()->findChild<QLabel*>(QStringLiteral("nothingHidden"));
    ASSERT_TRUE(note);
    EXPECT_EQ(note->text(), QStringLiteral("Nothing hidden"));

    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(panel, &escape);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_FALSE(controller().isRevealed());

    // Opened again, the strip follows a newly shelved item.
    clickShelfIcon();
    model().setTier(Tier::hidden, mail);
    EXPECT_EQ(panel->view()->itemIDs(), QList<MenuBarItemID>{mail});
    clickShelfIcon();
    EXPECT_FALSE(panel->isVisible());
}

TEST_F(RevealTest, PrototypeLaunchesOpenTheFloatingShelfInstead)
{
    sim.process->argumentList << QStringLiteral("--floating-tools");
    controller().setRevealed(true);
    EXPECT_TRUE(FloatingShelf::shared().isVisible());
    EXPECT_FALSE(controller().revealPanel());
    controller().setRevealed(false);
    EXPECT_FALSE(FloatingShelf::shared().isVisible());
}

TEST_F(RevealTest, ALocateRingFlashesOverTheItemAndAnotherFlashReplacesIt)
{
    LocateOverlay::flash(QRectF(0, 0, 0, 0));
    EXPECT_FALSE(LocateOverlay::current()) << "a zero frame does nothing";

    // Top-left space on the 1440 x 900 screen: the ring stands 4 pt outside the frame.
    LocateOverlay::flash(QRectF(1000, 2, 24, 22));
    QPointer<QWidget> first = LocateOverlay::current();
    ASSERT_TRUE(first);
    auto* panel = qobject_cast<FloatingPanel*>(first.data());
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->level(), LocateOverlay::panelLevel);
    const auto frame = panel->frame();
    EXPECT_DOUBLE_EQ(frame.x, 996);
    EXPECT_DOUBLE_EQ(frame.y, 900 - 2 - 22 - 4);
    EXPECT_DOUBLE_EQ(frame.width, 32);
    EXPECT_DOUBLE_EQ(frame.height, 30);
    // Clicks go through everywhere: the ring registers no region.
    EXPECT_TRUE(panel->regions().shapes.isEmpty());
    EXPECT_TRUE(Platform::panelWindows().clickableRegion(panel).isEmpty());
    auto* timer = panel->findChild<QTimer*>();
    ASSERT_TRUE(timer);
    EXPECT_EQ(timer->interval(), LocateOverlay::lifetime);

    LocateOverlay::flash(QRectF(900, 2, 24, 22));
    QPointer<QWidget> second = LocateOverlay::current();
    ASSERT_TRUE(second);
    EXPECT_NE(second.data(), first.data());
    EXPECT_TRUE(!first || !first->isVisible()) << "the first ring goes at once";
    // A deferred deletion waits for the event loop's own turn, which the waits do not give.
    const auto deleted = [](const QPointer<QWidget>& ring) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return ring.isNull();
    };
    EXPECT_TRUE(waitFor([&] { return deleted(first); }));

    second->findChild<QTimer*>()->start(0); // its 1.2 s are up
    EXPECT_TRUE(waitFor([&] { return !LocateOverlay::current(); }));
    EXPECT_TRUE(waitFor([&] { return deleted(second); }));

    // No screen at the origin: nothing to place the ring on.
    sim.screens->list.first().frame.x = 100;
    LocateOverlay::flash(QRectF(1000, 2, 24, 22));
    EXPECT_FALSE(LocateOverlay::current());
}

TEST(RingView, WithoutACompositorOnlyTheStrokeShows)
{
    const QRegion ring = RingView::strokeRegion(QSize(32, 30));
    EXPECT_TRUE(ring.contains(QPoint(16, 1))) << "the top edge's stroke";
    EXPECT_TRUE(ring.contains(QPoint(1, 15))) << "the left edge's stroke";
    EXPECT_FALSE(ring.contains(QPoint(16, 15))) << "the item inside stays visible";
    EXPECT_FALSE(ring.contains(QPoint(0, 0))) << "outside the rounded corner";
}

TEST_F(RevealTest, AHoveredShelfTileGrowsItsIconAndLiftsItsSurfaceUnlessMotionIsReduced)
{
    model().setTier(Tier::hidden, mail);
    model().setTier(Tier::hidden, chat);
    FloatingShelf::shared().show(std::nullopt);
    ASSERT_TRUE(waitFor([] {
        auto* root = qobject_cast<ShelfRoot*>(FloatingShelf::shared().panel()->contentView());
        return root && root->tiles().size() == 2;
    }));
    auto* root = qobject_cast<ShelfRoot*>(FloatingShelf::shared().panel()->contentView());
    ShelfTile* tile = root->tiles().first();
    ShelfTile* neighbour = root->tiles().last();
    EXPECT_DOUBLE_EQ(tile->iconScale(), 1);
    EXPECT_DOUBLE_EQ(tile->surface()->tint()->legibility(), 0.18);

    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(tile, &enter);
    EXPECT_TRUE(tile->isHovering());
    EXPECT_DOUBLE_EQ(tile->surface()->tint()->legibility(), 0.3);
    // Drawn above its neighbour, so the grown icon is not covered.
    const auto siblings = tile->parentWidget()->children();
    EXPECT_GT(siblings.indexOf(tile), siblings.indexOf(neighbour));
    EXPECT_TRUE(waitFor([&] { return tile->iconScale() > 1.05; }));
    EXPECT_TRUE(
        waitFor([&] { return std::abs(tile->iconScale() - ShelfTile::hoverScale) < 1e-6; }));

    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(tile, &leave);
    EXPECT_FALSE(tile->isHovering());
    EXPECT_DOUBLE_EQ(tile->surface()->tint()->legibility(), 0.18);
    EXPECT_TRUE(waitFor([&] { return std::abs(tile->iconScale() - 1) < 1e-6; }));

    Platform::Appearance::State reduced = sim.appearance->current;
    reduced.reduceMotion = true;
    sim.appearance->set(reduced);
    QCoreApplication::sendEvent(tile, &enter);
    EXPECT_TRUE(tile->isHovering());
    EXPECT_DOUBLE_EQ(tile->iconScale(), 1) << "reduced motion keeps the icon's size";
}

TEST_F(RevealTest, TheBarsLayoutProbesFollowWhatTheScanFound)
{
    QTemporaryDir store;
    setEnv(QStringLiteral("APP_STORE"), store.path());
    GridProbes::shared().clearForTesting();
    DiscoveredItem chatItem{chat, QStringLiteral("Chat"), {}, {}, 51, QRectF(1300, 0, 28, 24)};
    DiscoveredItem mailItem{mail, QStringLiteral("Mail"), {}, {}, 50, QRectF(1328, 0, 28, 24)};
    DiscoveredItem tray{itemID(QStringLiteral("tray.app")), QStringLiteral("Tray"), {}, {}, 53, {}};
    model().setDiscoveredForTesting({chatItem, mailItem, tray});
    ShelfLayoutProbes::write(model());

    const auto probes = [&] {
        auto read = StoreKit::FeatureFile::read(store.filePath("layout-probes.json"));
        QHash<QString, double> xs;
        for (const QJsonValue& probe : QJsonDocument::fromJson(read.bytes)["probes"].toArray()) {
            EXPECT_EQ(probe["area"].toString(), QStringLiteral("menuBar"));
            xs.insert(probe["name"].toString(), probe["x"].toDouble());
        }
        return xs;
    };
    // An item without a place in a bar has no probe.
    EXPECT_EQ(probes(), (QHash<QString, double>{{"app.51 #0", 1300}, {"app.50 #0", 1328}}));

    // Reordered, and one gone: the file follows.
    mailItem.frame.moveLeft(1300);
    model().setDiscoveredForTesting({mailItem, chatItem});
    model().setTier(Tier::hidden, chat);
    ShelfLayoutProbes::write(model());
    EXPECT_EQ(probes(), (QHash<QString, double>{{"app.50 #0", 1300}}))
        << "a shelved item keeps its last sighting, but it is no longer in the bar";
    model().setDiscoveredForTesting({mailItem});
    model().setTier(Tier::visible, chat);
    ShelfLayoutProbes::write(model());
    EXPECT_EQ(probes(), (QHash<QString, double>{{"app.50 #0", 1300}}));
    GridProbes::shared().clearForTesting();
}
