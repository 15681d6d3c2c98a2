#include "Floating/StatusItems/StatusItems.h"
#include "Support/SimPlatform.h"

#include "Support/WaitFor.h"

#include <gtest/gtest.h>

namespace {

using Role = StatusItemRole;
const QString shipping = QStringLiteral("com.varnoli.tolvane");
const QString other = QStringLiteral("com.varnoli.check");

} // namespace

class StatusItemsTest : public SimPlatformTest {
protected:
    void SetUp() override
    {
        SimPlatformTest::SetUp();
        StatusItems::resetSharedForTesting();
    }
    void TearDown() override
    {
        StatusItems::resetSharedForTesting();
        SimPlatformTest::TearDown();
    }
    StatusItems& items() { return StatusItems::shared(); }
    QStringList logged() const { return sim.log->messages(StatusItems::logCategory); }
};

TEST_F(StatusItemsTest, AShippingRunReportsTheFiveCoreItemsInRankOrderWithoutAWarning)
{
    setIdentity(shipping);
    items().installCore();

    const QStringList expected{
        "Tolvane icon (meant shown): visible=true autosave=TolvaneNavigation length=-2 "
        "frame=none onScreen=false window=false",
        "Shelf icon (meant shown): visible=true autosave=TolvaneShelf length=-2 frame=none "
        "onScreen=false window=false",
        "hidden divider (meant hidden): visible=false autosave=TolvaneShelfHidden length=10000 "
        "frame=none onScreen=false window=false",
        "always-hidden divider (meant hidden): visible=false autosave=TolvaneShelfAlwaysHidden "
        "length=10000 frame=none onScreen=false window=false",
        "Kavo Dock icon (meant hidden): visible=false autosave=TolvaneKavoDock length=-1 "
        "frame=none onScreen=false window=false"};
    EXPECT_EQ(items().report(), expected);
    EXPECT_TRUE(logged().isEmpty());
    EXPECT_TRUE(items().isChecking());
    EXPECT_TRUE(sim.log->messages(QStringLiteral("launch")).contains("StatusItems.installCore"));

    // Each new item stands left of the earlier ones: the Shelf sits left of the main item.
    const auto shown = sim.statusBar->shownItemsLeftToRight();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0], items().item(Role::shelf()));
    EXPECT_EQ(shown[1], items().item(Role::navigation()));

    // Once a presentation places the button, the line carries its real frame.
    sim.statusBar->place(*items().item(Role::navigation()), {1412, 876, 28, 24});
    EXPECT_EQ(items().report().first(),
              "Tolvane icon (meant shown): visible=true autosave=TolvaneNavigation length=-2 "
              "frame={{1412, 876}, {28, 24}} onScreen=true window=true");
}

TEST_F(StatusItemsTest, OnlyTheShippingAppAndPrototypeLaunchesHaveTheNavigationAndKavoDockItems)
{
    struct Case {
        const char* name;
        std::optional<QString> identity;
        QStringList arguments;
        bool withNavigation;
    };
    const Case cases[] = {
        {"shipping", shipping, {}, true},
        {"another identity", other, {}, false},
        {"a development build", QStringLiteral("com.varnoli.tolvane.dev"), {}, false},
        {"no identity", std::nullopt, {}, false},
        {"a prototype launch", other, {QStringLiteral("--floating-calculator")}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sim = Platform::sim::installSimulations();
        StatusItems::resetSharedForTesting();
        setIdentity(c.identity);
        setArguments(c.arguments);
        items().installCore();

        EXPECT_EQ(items().item(Role::navigation()) != nullptr, c.withNavigation);
        EXPECT_EQ(items().item(Role::kavoDock()) != nullptr, c.withNavigation);
        EXPECT_EQ(items().isShown(Role::navigation()), c.withNavigation);
        EXPECT_FALSE(items().isShown(Role::kavoDock()));
        ASSERT_NE(items().item(Role::shelf()), nullptr);
        EXPECT_NE(items().item(Role::hiddenDivider()), nullptr);
        EXPECT_NE(items().item(Role::alwaysHiddenDivider()), nullptr);
        EXPECT_TRUE(items().isShown(Role::shelf()));
        EXPECT_EQ(items().report().size(), c.withNavigation ? 5 : 3);
        EXPECT_TRUE(logged().isEmpty());
    }
}

TEST_F(StatusItemsTest, ASecondMakeOfARoleReturnsTheFirstItemUnchanged)
{
    setIdentity(other);
    auto& first =
        items().make(Role::module(OwnModule::clipboard), StatusItems::variableLength, false);
    auto& again = items().make(Role::module(OwnModule::clipboard), 50, true);
    EXPECT_EQ(&again, &first);
    EXPECT_EQ(first.length(), StatusItems::variableLength);
    EXPECT_FALSE(first.isVisible());
    EXPECT_EQ(first.autosaveName(), "TolvaneModule.clipboard");
    EXPECT_EQ(sim.statusBar->items().size(), 1);
    EXPECT_TRUE(items().report().first().startsWith("module clipboard (meant hidden): "));
    EXPECT_TRUE(items().verify().isEmpty());
}

TEST_F(StatusItemsTest, AnItemMadeAfterOneOfHigherRankIsMadeWithOneWarning)
{
    setIdentity(other);
    items().make(Role::module(OwnModule::kavoDock), StatusItems::variableLength, false);
    items().make(Role::module(OwnModule::calendar), StatusItems::variableLength, false);
    auto& clock =
        items().make(Role::module(OwnModule::worldClock), StatusItems::variableLength, false);
    EXPECT_EQ(clock.autosaveName(), "TolvaneModule.worldClock");
    // One warning per make, naming the first higher-ranked item in creation order.
    EXPECT_EQ(logged(),
              (QStringList{"module calendar made after module ledge: it will sit left of it",
                           "module worldClock made after module ledge: it will sit left of it"}));
}

TEST_F(StatusItemsTest, RolesHaveTheirNamesAndRanks)
{
    struct Case {
        Role role;
        const char* autosave;
        const char* description;
        int rank;
    };
    const Case cases[] = {
        {Role::navigation(), "TolvaneNavigation", "Tolvane icon", 0},
        {Role::shelf(), "TolvaneShelf", "Shelf icon", 1},
        {Role::hiddenDivider(), "TolvaneShelfHidden", "hidden divider", 2},
        {Role::alwaysHiddenDivider(), "TolvaneShelfAlwaysHidden", "always-hidden divider", 3},
        {Role::kavoDock(), "TolvaneKavoDock", "Kavo Dock icon", 4},
        {Role::module(OwnModule::organizer), "TolvaneModule.organizer", "module organizer", 10},
        {Role::module(OwnModule::clipboard), "TolvaneModule.clipboard", "module clipboard", 11},
        {Role::module(OwnModule::kavoDock), "TolvaneModule.ledge", "module ledge", 19},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.autosave);
        EXPECT_EQ(c.role.autosaveName(), c.autosave);
        EXPECT_EQ(c.role.description(), c.description);
        EXPECT_EQ(c.role.creationRank(), c.rank);
    }
    EXPECT_EQ(Role::module(OwnModule::timer), Role::module(OwnModule::timer));
    EXPECT_FALSE(Role::module(OwnModule::timer) == Role::module(OwnModule::weather));
    EXPECT_FALSE(Role::kavoDock() == Role::module(OwnModule::kavoDock));
}

TEST_F(StatusItemsTest, SetShownActsOnlyOnMadeItemsAndTouchesVisibilityOnlyWhenItDiffers)
{
    setIdentity(shipping);
    items().setShown(Role::module(OwnModule::timer), true);
    EXPECT_EQ(items().item(Role::module(OwnModule::timer)), nullptr);
    EXPECT_FALSE(items().isShown(Role::module(OwnModule::timer)));
    // No intention is kept for a later make.
    auto& timer = items().make(Role::module(OwnModule::timer), StatusItems::variableLength, false);
    EXPECT_FALSE(timer.isVisible());

    items().installCore();
    auto* dock = items().item(Role::kavoDock());
    int changes = 0;
    QObject::connect(dock, &Platform::StatusItem::changed, [&changes] { ++changes; });
    items().setShown(Role::kavoDock(), false);
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(items().verify().isEmpty());
    EXPECT_FALSE(dock->isVisible());

    items().setShown(Role::kavoDock(), true);
    EXPECT_TRUE(items().isShown(Role::kavoDock()));
    EXPECT_TRUE(items().report().last().startsWith("Kavo Dock icon (meant shown): visible=true"));
}

TEST_F(StatusItemsTest, AnItemChangedBehindTheRegistrysBackIsRepairedAtTheNextTickWithOneLogLine)
{
    setIdentity(shipping);
    items().installCore();
    auto* shelf = items().item(Role::shelf());

    shelf->setVisible(false); // the user removed it
    const QString repaired = "Shelf icon was hidden against Tolvane's intent — repaired";
    EXPECT_EQ(items().verify(), QStringList{repaired});
    EXPECT_TRUE(shelf->isVisible());
    EXPECT_EQ(logged(), QStringList{repaired});

    EXPECT_TRUE(items().verify().isEmpty());
    EXPECT_EQ(logged().size(), 1);

    // Hidden again: repaired and logged again.
    shelf->setVisible(false);
    EXPECT_EQ(items().verify(), QStringList{repaired});
    EXPECT_EQ(logged().size(), 2);

    // The running check hears of the change and does the same on its own.
    shelf->setVisible(false);
    EXPECT_TRUE(waitFor([&] { return shelf->isVisible(); }));
    EXPECT_EQ(logged().size(), 3);

    // A divider that turns up is put away the same way.
    items().item(Role::hiddenDivider())->setVisible(true);
    EXPECT_EQ(items().verify(),
              QStringList{"hidden divider was shown against Tolvane's intent — repaired"});
    EXPECT_FALSE(items().item(Role::hiddenDivider())->isVisible());
}

TEST_F(StatusItemsTest, AShownItemOffEveryScreenIsReportedOnceAndReturnedAtEveryPass)
{
    setIdentity(shipping);
    items().installCore();
    auto& bar = *sim.statusBar;
    bar.place(*items().item(Role::navigation()), {1412, 876, 28, 24});
    EXPECT_TRUE(items().verify().isEmpty());

    // The display that held the bar was unplugged.
    bar.place(*items().item(Role::shelf()), {2000, 876, 28, 24});
    const QString off = "Shelf icon is shown but off every screen at {{2000, 876}, {28, 24}}";
    for (int pass = 0; pass < 3; ++pass)
        EXPECT_EQ(items().verify(), QStringList{off});
    EXPECT_EQ(logged(), QStringList{off});

    // Found off screen at a new place: that is a new text, logged once more.
    bar.place(*items().item(Role::shelf()), {2100, 876, 28, 24});
    items().verify();
    items().verify();
    EXPECT_EQ(logged().size(), 2);

    // Dividers are never examined, even when meant shown and off screen.
    bar.unplace(*items().item(Role::shelf()));
    items().setShown(Role::hiddenDivider(), true);
    bar.place(*items().item(Role::hiddenDivider()), {-10000, 876, 10000, 24});
    EXPECT_TRUE(items().verify().isEmpty());

    // With no screen at all every placed item is off screen.
    sim.screens->list.clear();
    EXPECT_EQ(items().verify(),
              QStringList{"Tolvane icon is shown but off every screen at {{1412, 876}, {28, 24}}"});
}

TEST_F(StatusItemsTest, WithNoItemTheCheckAndTheReportAreEmpty)
{
    EXPECT_TRUE(items().verify().isEmpty());
    EXPECT_TRUE(items().report().isEmpty());
    EXPECT_FALSE(items().isChecking());
}

TEST_F(StatusItemsTest, ClicksGoToTheActionOfTheItemsOwner)
{
    setIdentity(shipping);
    QList<Platform::MouseButton> heard;
    items().setAction(Role::navigation(), [&](Platform::MouseButton b) { heard << b; });
    items().installCore();

    items().item(Role::navigation())->button().sendClick(Platform::MouseButton::right);
    EXPECT_EQ(heard, QList<Platform::MouseButton>{Platform::MouseButton::right});

    // The Shelf's owner is still a stand-in: its click is noted in the launch log.
    items().item(Role::shelf())->button().sendClick(Platform::MouseButton::left);
    EXPECT_TRUE(sim.log->messages(QStringLiteral("launch"))
                    .contains("StatusItems.click(TolvaneShelf, left)"));
    EXPECT_EQ(heard.size(), 1);
}

TEST_F(StatusItemsTest, TheStatusBarRemembersVisibilityByAutosaveName)
{
    auto& bar = *sim.statusBar;
    auto first = bar.makeItem(Platform::StatusBar::squareLength);
    first->setAutosaveName(QStringLiteral("Kept"));
    first->setVisible(false);
    bar.removeItem(*first);

    auto second = bar.makeItem(Platform::StatusBar::squareLength);
    EXPECT_TRUE(second->isVisible());
    second->setAutosaveName(QStringLiteral("Kept"));
    EXPECT_FALSE(second->isVisible());
    EXPECT_EQ(bar.rememberedVisibility(QStringLiteral("Kept")), false);
    EXPECT_EQ(bar.rememberedVisibility(QStringLiteral("Other")), std::nullopt);
    // A hidden item has no frame, wherever a presentation put it.
    bar.place(*second, {0, 0, 28, 24});
    EXPECT_EQ(second->button().frame(), std::nullopt);
    EXPECT_FALSE(second->button().isInVisibleWindow());
}
