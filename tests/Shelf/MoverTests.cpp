#include "ShelfFixture.h"

#include "Support/WaitFor.h"

// Where the allow list does not hide, a shelved item is dragged left of its divider.
class PhysicalMoveTest : public ShelfTest {
protected:
    void SetUp() override
    {
        ShelfTest::SetUp();
        Platform::SystemGeneration::install(
            std::make_shared<Platform::FixedSystemGeneration>(false));
        auto& controller = MenuBarController::shared();
        controller.sectionHasItems = [](Tier tier) {
            return !OrganizerModel::shared().items(tier).isEmpty();
        };
        controller.mouseButtonHeld = [] { return false; };
        // The hidden divider's button stands at x 1300 (y-up: its top at the screen's top).
        auto* divider = StatusItems::shared().item(StatusItems::Role::hiddenDivider());
        sim.statusBar->place(*divider, {1300, 876, 20, 24});
    }
    int lines(const QString& text)
    {
        const QStringList all = logLines("move");
        return int(std::count_if(all.begin(), all.end(),
                                 [&](const QString& l) { return l.contains(text); }));
    }
};

TEST_F(PhysicalMoveTest, AnItemThatNeverMovesIsTriedFiveTimesThenThrottled)
{
    addApp(1, {"Stuck"});
    model().rescan();
    world->dragsStick = true;
    model().setTier(Tier::hidden, itemID("app.1"));
    EXPECT_TRUE(StatusItems::shared().isShown(StatusItems::Role::hiddenDivider()));
    EXPECT_FALSE(StatusItems::shared().isShown(StatusItems::Role::alwaysHiddenDivider()));
    ASSERT_TRUE(waitFor([&] { return model().movesInFlight().isEmpty(); }));
    EXPECT_EQ(world->drags, 5);
    EXPECT_EQ(lines("threw: didNotMove"), 5);
    EXPECT_EQ(lines("no error, but frame unchanged"), 5);
    EXPECT_EQ(lines("physical move failed"), 1);
    EXPECT_TRUE(logLines("move").contains(
        "physical move starting, destination (1298, 12), id=MenuBarItemID(bundleID: \"app.1\", "
        "itemLabel: \"#0\")"));

    // Rescans every 2 s: the next attempt waits 8 s from the start of the last one.
    for (int i = 0; i < 3; ++i) {
        advance(2000);
        model().rescan();
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(world->drags, 5);
    advance(2000);
    model().rescan();
    ASSERT_TRUE(waitFor([&] { return model().movesInFlight().isEmpty(); }));
    EXPECT_EQ(world->drags, 10);
}

TEST_F(PhysicalMoveTest, AnItemDraggedPastTheDividerMovesAtTheFirstAttempt)
{
    addApp(1, {"Left"});
    addApp(2, {"Right"});
    model().rescan();
    model().setTier(Tier::hidden, itemID("app.2"));
    ASSERT_TRUE(waitFor([&] { return model().movesInFlight().isEmpty(); }));
    EXPECT_EQ(world->drags, 1);
    EXPECT_EQ(lines("attempt 1: succeeded"), 1);
    EXPECT_EQ(lines("physical move succeeded"), 1);
}

TEST_F(PhysicalMoveTest, SkippedMovesSayWhy)
{
    addApp(1, {"A"});
    model().rescan();
    world->hosting = false; // the desktop's tray holds it: no frame
    model().rescan();
    model().setTier(Tier::hidden, itemID("app.1"));
    EXPECT_EQ(lines("AX position/size unavailable (frame is zero)"), 1);
    model().setTier(Tier::hidden, itemID("app.none"));
    EXPECT_EQ(lines("physical move skipped: not currently discovered"), 1);
    EXPECT_EQ(world->drags, 0);
}

// Nothing looks at the dividers on a timer: a tier change met under a held button is taken up
// once the button is let go.
TEST_F(PhysicalMoveTest, ADividerAskedForUnderAHeldButtonComesOnceItIsLetGo)
{
    bool held = true;
    MenuBarController::shared().mouseButtonHeld = [&held] { return held; };
    addApp(1, {"Mail"});
    model().rescan();
    model().setTier(Tier::hidden, itemID("app.1"));
    QCoreApplication::processEvents();
    const auto dividerShown = [] {
        return StatusItems::shared().isShown(StatusItems::Role::hiddenDivider());
    };
    EXPECT_FALSE(dividerShown()) << "nothing changes under the held button";
    held = false;
    EXPECT_TRUE(waitFor(dividerShown));
}
