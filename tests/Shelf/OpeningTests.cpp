#include "ShelfFixture.h"

#include "Shelf/AllowListOpening.h"
#include "Shelf/DumpItems.h"
#include "Shelf/OwnModuleItems.h"

namespace {

// Runs the opening's pending steps, moving the clock by each pause, until it ends; the time
// it took in milliseconds.
qint64 runToEnd(ShelfTest& test, AllowListOpening* opening, Platform::sim::SimClock& clock,
                const std::function<void(qint64)>& eachStep = {})
{
    const QDateTime start = clock.nowValue;
    QPointer<AllowListOpening> alive(opening);
    for (int guard = 0;
         alive && alive->phase() != AllowListOpening::Phase::finished && guard < 2000; ++guard) {
        clock.nowValue = clock.nowValue.addMSecs(alive->pendingDelay());
        if (eachStep)
            eachStep(start.msecsTo(clock.nowValue));
        alive->step();
    }
    Q_UNUSED(test);
    return start.msecsTo(clock.nowValue);
}

} // namespace

class OpeningTest : public ShelfTest {
protected:
    void SetUp() override
    {
        ShelfTest::SetUp();
        addApp(40, {"Hidden app"});
        addApp(41, {"Other"});
        model().rescan();
        model().setTier(Tier::hidden, mail);
        ASSERT_EQ(store->isAllowed("app.40"), false);
    }
    AllowListOpening* open()
    {
        model().activate(mail);
        EXPECT_EQ(model().openings().size(), 1);
        return model().openings().isEmpty() ? nullptr : model().openings().first();
    }
    const MenuBarItemID mail{QStringLiteral("app.40"), QStringLiteral("#0")};
};

TEST_F(OpeningTest, AnIconBackAtItsOldPlaceIsClickedOnlyAfterItsAgeAndTheSettlePause)
{
    // Hidden before the pick: no frame before, so the first reading on screen counts.
    AllowListOpening* opening = open();
    ASSERT_TRUE(opening);
    EXPECT_EQ(store->isAllowed("app.40"), true);
    EXPECT_TRUE(model().interactionAllowed().contains("app.40"));
    EXPECT_EQ(opening->phase(), AllowListOpening::Phase::settling);
    EXPECT_EQ(opening->pendingDelay(), AllowListOpening::settlePause);
    advance(opening->pendingDelay());
    opening->step();
    ASSERT_EQ(world->presses.size(), 1);
    EXPECT_EQ(opening->phase(), AllowListOpening::Phase::watching);
    EXPECT_EQ(logLines("move").last(), "open-through-allow-list: clicking app.40 at (1416, 0, 24, "
                                       "24) after 0.250000s (before: none)");

    // A click that opens nothing: hidden again at the first poll more than 5 s after it.
    const qint64 took = runToEnd(*this, opening, *sim.clock);
    EXPECT_EQ(took, 5100);
    EXPECT_EQ(store->isAllowed("app.40"), false);
    EXPECT_FALSE(model().interactionAllowed().contains("app.40"));
    EXPECT_TRUE(logLines("move").last().startsWith(
        "open-through-allow-list: hiding app.40 again (menu/popover seen: false, after 5.1"));
}

TEST_F(OpeningTest, AMenuThatClosesEndsTheOpeningAfterThreeQuietPolls)
{
    AllowListOpening* opening = open();
    opening->step(); // settled: clicked
    world->popups[40] = {7};
    const qint64 took = runToEnd(*this, opening, *sim.clock, [&](qint64 elapsed) {
        if (elapsed >= 900)
            world->popups[40] = {};
    });
    // Seen at 300 and 600 ms, gone from 900: quiet at 900, 1200, 1500.
    EXPECT_EQ(took, 1500);
    EXPECT_TRUE(logLines("move").last().contains("(menu/popover seen: true"));
    EXPECT_EQ(store->isAllowed("app.40"), false);
}

TEST_F(OpeningTest, AnIconThatNeverSettlesIsPressedAfterThreeSeconds)
{
    // The icon keeps moving: each reading differs from the last.
    int shift = 0;
    world->onPress = nullptr;
    AllowListOpening* opening = open();
    const qint64 took = runToEnd(*this, opening, *sim.clock, [&](qint64) {
        world->barRight = 1440 - (++shift % 2) * 24;
        if (!world->presses.isEmpty())
            world->barRight = 1440;
    });
    ASSERT_GE(world->presses.size(), 1);
    const QStringList lines = logLines("move");
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const QString& l) {
        return l.startsWith(
            "open-through-allow-list: icon never appeared on screen, AXPress sent instead");
    }));
    EXPECT_GT(took, 3000 + 5000);
}

TEST_F(OpeningTest, ASecondPickWhileTheFirstWatchesClicksWithoutHiding)
{
    AllowListOpening* first = open();
    first->step();
    model().activate(mail);
    ASSERT_EQ(model().openings().size(), 2);
    AllowListOpening* second = model().openings().last();
    // Already allowed: the frame counts at once.
    second->step();
    EXPECT_EQ(world->presses.size(), 2);
    EXPECT_EQ(model().openings().size(), 1);
    EXPECT_TRUE(model().interactionAllowed().contains("app.40"));
    runToEnd(*this, first, *sim.clock);
    EXPECT_FALSE(model().interactionAllowed().contains("app.40"));
}

TEST_F(OpeningTest, AnAppThatIsNotRunningIsSkippedAndItsOwnModulesOpenTheirTools)
{
    world->quit(40);
    const int writes = store->writes;
    model().activate(mail);
    EXPECT_TRUE(model().openings().isEmpty());
    EXPECT_EQ(logLines("move").last(), "open-through-allow-list skipped: app.40 isn't running");
    EXPECT_EQ(store->writes, writes);

    QList<OwnModule> opened;
    model().openOwnModule = [&](OwnModule m) { opened << m; };
    model().setTier(Tier::hidden, OwnModuleItems::itemID(OwnModule::calculator));
    model().activate(OwnModuleItems::itemID(OwnModule::calculator));
    EXPECT_EQ(opened, QList<OwnModule>{OwnModule::calculator});
    EXPECT_TRUE(model().openings().isEmpty());
}

TEST_F(OpeningTest, AShownItemOpensWithAnActivateAtItsCentre)
{
    model().activate(itemID("app.41"));
    ASSERT_EQ(world->presses.size(), 1);
    EXPECT_EQ(world->presses.first().at, QPoint(1428, 12));
    EXPECT_TRUE(logLines("move").last().startsWith("activate succeeded via AXPress"));
    model().activate(itemID("app.none"));
    EXPECT_TRUE(logLines("move").last().startsWith("activate skipped: not currently discovered"));
}

TEST_F(ShelfTest, DumpPrintsOtherProgramsTextEscaped)
{
    Platform::MenuBarItemRecord item;
    item.id = QStringLiteral("odd.app");
    item.title = QStringLiteral("Say \"hi\"\nnow");
    item.pixmap = QImage(2, 2, QImage::Format_ARGB32);
    world->addItem(3, item);
    world->addItem(4, Platform::MenuBarItemRecord{});
    const QByteArray out = DumpItems::lines(model());
    EXPECT_EQ(out, "DUMPITEMS permission=granted\n"
                   "DUMPITEMS item appName=\"Say \\\"hi\\\"\\nnow\" bundleID=odd.app label=\"#0\" "
                   "hasIcon=true\n"
                   "DUMPITEMS item appName=\"pid:4\" bundleID=pid:4 label=\"#0\" hasIcon=false\n"
                   "DUMPITEMS found 2 items\n");
}

TEST_F(ShelfTest, DumpIsRefusedOutsideAScratchStoreInTmp)
{
    setArguments({QStringLiteral("--dump-items")});
    DumpItems::runIfRequested(model());
    EXPECT_EQ(sim.process->standardOutput,
              "DUMPITEMS refused: set APP_STORE to a directory in /tmp\n");
    EXPECT_EQ(sim.process->exitStatus, 1);
}
