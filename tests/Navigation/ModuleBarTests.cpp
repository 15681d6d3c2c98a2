#include "Navigation/ModuleBar.h"
#include "Navigation/NavigationTestSupport.h"
#include "Platform/StatusBar.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <memory>

class ModuleBarTest : public NavigationTest {
protected:
    void TearDown() override
    {
        ModuleBar::resetSharedForTesting();
        NavigationTest::TearDown();
    }
    // The bar of a development build, with hooks that count what the tools are asked.
    ModuleBar& configured()
    {
        auto& bar = ModuleBar::shared();
        bar.kavoDockItemCount = [this] { return dockItems; };
        bar.kavoDockEnabled = [this] { return dockOn; };
        bar.tierIsVisible = [this](OwnModule m) { return !shelved.contains(m); };
        bar.toggleListPanel = [this](OwnModule m, const Platform::StatusBarButton* b) {
            toggles.append({m, b});
        };
        bar.showKavoDockForDrag = [this] { ++dragPopUps; };
        bar.isInternalShelfDrag = [](const QString& text) {
            return text.startsWith(QStringLiteral("{\"bundleID\""));
        };
        bar.restoreFloatingKavoDock = [this] { ++dockRestores; };
        bar.configure(&appModel);
        return bar;
    }
    Platform::StatusItem& item(OwnModule module) { return *ModuleBar::shared().item(module); }
    bool shown(OwnModule module)
    {
        return StatusItems::shared().isShown(StatusItems::Role::module(module));
    }

    QObject appModel;
    int dockItems = 0;
    bool dockOn = true;
    QSet<OwnModule> shelved;
    QList<std::pair<OwnModule, const Platform::StatusBarButton*>> toggles;
    int dragPopUps = 0;
    int dockRestores = 0;
};

TEST_F(ModuleBarTest, EachToolGetsAnIconThatFollowsItsSwitchAndItsShelfTier)
{
    shelved = {OwnModule::worldClock};
    auto& bar = configured();
    const auto& modules = ModuleBar::modules();
    ASSERT_EQ(modules.size(), 9);
    for (const auto& m : modules) {
        SCOPED_TRACE(OwnModules::rawValue(m.module).toStdString());
        ASSERT_NE(bar.item(m.module), nullptr);
        EXPECT_EQ(item(m.module).length(), StatusItems::variableLength);
        EXPECT_EQ(item(m.module).button().accessibilityLabel(), m.description);
        EXPECT_FALSE(item(m.module).button().image().isNull());
        const bool expected = m.module != OwnModule::worldClock;
        EXPECT_EQ(shown(m.module), expected);
        EXPECT_EQ(item(m.module).isVisible(), expected);
    }
    EXPECT_EQ(bar.item(OwnModule::organizer), nullptr);

    struct Case {
        SettingsTab member;
        OwnModule module;
    };
    const Case cases[] = {
        {SettingsTab::clipboard, OwnModule::clipboard},
        {SettingsTab::kavoList, OwnModule::kavoList},
        {SettingsTab::calendar, OwnModule::calendar},
        {SettingsTab::timer, OwnModule::timer},
        {SettingsTab::currency, OwnModule::currency},
        {SettingsTab::calculator, OwnModule::calculator},
        {SettingsTab::worldClock, OwnModule::worldClock},
        {SettingsTab::weather, OwnModule::weather},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(OwnModules::rawValue(c.module).toStdString());
        setOn(c.member, false);
        bar.applyVisibility();
        EXPECT_FALSE(shown(c.module));
        EXPECT_FALSE(bar.isModuleEnabled(c.module));
        setOn(c.member, true);
        bar.applyVisibility();
        // Back on, it shows again only where its tier is visible.
        EXPECT_EQ(shown(c.module), c.module != OwnModule::worldClock);
    }
}

TEST_F(ModuleBarTest, TheKavoDockIconShowsWhileTheDockHoldsItemsWithTheirCount)
{
    shelved = {OwnModule::kavoDock};
    auto& bar = configured();
    EXPECT_FALSE(shown(OwnModule::kavoDock));
    EXPECT_EQ(item(OwnModule::kavoDock).button().title(), QString());

    dockItems = 3;
    bar.updateKavoDockIcon();
    EXPECT_TRUE(shown(OwnModule::kavoDock));
    EXPECT_EQ(item(OwnModule::kavoDock).button().title(), QStringLiteral(" 3"));

    dockItems = 0;
    bar.updateKavoDockIcon();
    EXPECT_FALSE(shown(OwnModule::kavoDock));
    EXPECT_EQ(item(OwnModule::kavoDock).button().title(), QString());

    // Switched off, it hides whatever the dock holds.
    dockItems = 2;
    dockOn = false;
    bar.updateKavoDockIcon();
    EXPECT_FALSE(shown(OwnModule::kavoDock));
}

TEST_F(ModuleBarTest, LiveTextsStandBesideTheirIconsOrAreEmpty)
{
    std::optional<QString> timer, currency;
    std::optional<ModuleBar::Weather> weather;
    auto& bar = ModuleBar::shared();
    bar.timerIconText = [&] { return timer; };
    bar.currencyIconText = [&] { return currency; };
    bar.weather = [&] { return weather; };
    configured();
    for (const auto module : {OwnModule::timer, OwnModule::currency, OwnModule::weather})
        EXPECT_EQ(item(module).button().title(), QString());
    const QIcon cloudSun = item(OwnModule::weather).button().image();
    EXPECT_EQ(item(OwnModule::weather).button().accessibilityLabel(), QStringLiteral("Weather"));

    timer = QStringLiteral("Tea · 2:59");
    currency = QStringLiteral("1 EUR = 1.09 USD");
    weather = ModuleBar::Weather{QStringLiteral("sun.max"), QStringLiteral(" 21°")};
    bar.updateTimerIcon();
    bar.updateCurrencyIcon();
    bar.updateWeatherIcon();
    EXPECT_EQ(item(OwnModule::timer).button().title(), QStringLiteral(" Tea · 2:59"));
    EXPECT_EQ(bar.timerIconTitle(), QStringLiteral(" Tea · 2:59"));
    EXPECT_EQ(item(OwnModule::currency).button().title(), QStringLiteral(" 1 EUR = 1.09 USD"));
    // The weather text brings its own space.
    EXPECT_EQ(item(OwnModule::weather).button().title(), QStringLiteral(" 21°"));
    EXPECT_NE(item(OwnModule::weather).button().image().cacheKey(), cloudSun.cacheKey());

    timer.reset();
    bar.updateTimerIcon();
    EXPECT_EQ(item(OwnModule::timer).button().title(), QString());
}

TEST_F(ModuleBarTest, AClickTogglesTheToolsListPanelUnderItsIcon)
{
    auto& bar = configured();
    item(OwnModule::calculator).button().sendClick(Platform::MouseButton::left);
    ASSERT_EQ(toggles.size(), 1);
    EXPECT_EQ(toggles[0].first, OwnModule::calculator);
    EXPECT_EQ(toggles[0].second, &item(OwnModule::calculator).button());

    // The Shelf opens without a button; the organizer opens nothing.
    bar.open(OwnModule::timer, nullptr);
    bar.open(OwnModule::organizer, nullptr);
    ASSERT_EQ(toggles.size(), 2);
    EXPECT_EQ(toggles[1].first, OwnModule::timer);
    EXPECT_EQ(toggles[1].second, nullptr);
}

TEST_F(ModuleBarTest, TheShippingAppHasNoIconsAndTheShelfOpensTheFloatingTools)
{
    setIdentity(QStringLiteral("com.varnoli.tolvane"));
    std::optional<bool> kavoListTab;
    NavigationLinks::shared().setCollectionTab = [&](bool kavoList) { kavoListTab = kavoList; };
    auto& bar = configured();
    for (const auto& m : ModuleBar::modules())
        EXPECT_EQ(bar.item(m.module), nullptr);
    EXPECT_FALSE(bar.isWatchingDrags());

    bar.open(OwnModule::kavoList, nullptr);
    EXPECT_EQ(kavoListTab, true);
    EXPECT_TRUE(FloatingTools::host(FloatingToolID::clipboard).isVisible());
    // Already showing: brought forward, not closed, on the other tab.
    bar.open(OwnModule::clipboard, nullptr);
    EXPECT_EQ(kavoListTab, false);
    EXPECT_TRUE(FloatingTools::host(FloatingToolID::clipboard).isVisible());

    bar.open(OwnModule::weather, nullptr);
    EXPECT_TRUE(FloatingTools::host(FloatingToolID::weatherCalendar).isVisible());
    bar.open(OwnModule::calendar, nullptr);
    EXPECT_FALSE(FloatingTools::host(FloatingToolID::weatherCalendar).isVisible());
    bar.open(OwnModule::currency, nullptr);
    EXPECT_TRUE(FloatingTools::host(FloatingToolID::currency).isVisible());
    bar.open(OwnModule::kavoDock, nullptr);
    EXPECT_EQ(dockRestores, 1);
    EXPECT_TRUE(toggles.isEmpty());
}

TEST_F(ModuleBarTest, ADragFromAnotherAppPopsTheKavoDockPanelButAShelfTileDoesNot)
{
    auto& bar = configured();
    ASSERT_TRUE(bar.isWatchingDrags());
    // The monitor reports after the turn in which the drag began.
    const auto drag = [this](std::optional<QString> text) {
        sim.dragPasteboard->startDrag(std::move(text));
        QCoreApplication::processEvents();
    };
    drag(QStringLiteral("file:///home/me/report.pdf"));
    EXPECT_EQ(dragPopUps, 1);
    drag(std::nullopt); // an image: no text at all
    EXPECT_EQ(dragPopUps, 2);
    drag(QStringLiteral("{\"bundleID\":\"com.tolvane.module.timer\",\"itemLabel\":\"icon\"}"));
    EXPECT_EQ(dragPopUps, 2);
    // A huge text is not parsed at all, whatever it starts with.
    drag(QStringLiteral("{\"bundleID\"") + QString(ModuleBar::maxDragStringBytes, u'x'));
    EXPECT_EQ(dragPopUps, 3);

    // Started twice, one drag still pops once; switched off, drags pop nothing.
    bar.applyKavoDockDragMonitor();
    bar.applyKavoDockDragMonitor();
    drag(QStringLiteral("text"));
    EXPECT_EQ(dragPopUps, 4);
    dockOn = false;
    bar.applyKavoDockDragMonitor();
    EXPECT_FALSE(bar.isWatchingDrags());
    drag(QStringLiteral("text"));
    EXPECT_EQ(dragPopUps, 4);
}

TEST_F(ModuleBarTest, DragsStartedInOneTurnPopTheKavoDockPanelOnce)
{
    auto& bar = configured();
    ASSERT_TRUE(bar.isWatchingDrags());
    sim.dragPasteboard->startDrag(QStringLiteral("a"));
    sim.dragPasteboard->startDrag(QStringLiteral("b"));
    EXPECT_EQ(dragPopUps, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(dragPopUps, 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(dragPopUps, 1);
}

TEST_F(ModuleBarTest, ATestIsolationRunWatchesNoDrags)
{
    QTemporaryDir store;
    setEnv(QStringLiteral("APP_STORE"), store.path());
    auto& bar = configured();
    EXPECT_FALSE(bar.isWatchingDrags());
    bar.applyKavoDockDragMonitor();
    EXPECT_FALSE(bar.isWatchingDrags());
    sim.dragPasteboard->startDrag(QStringLiteral("text"));
    EXPECT_EQ(dragPopUps, 0);
    // The icons are there all the same.
    EXPECT_NE(bar.item(OwnModule::clipboard), nullptr);
}
