#include "App/FloatingToolsSetup.h"
#include "App/NavigationWiring.h"
#include "App/SettingsPages.h"
#include "App/SettingsRootView.h"
#include "Floating/Panels/FloatingToolHost.h"
#include "Floating/Settings/FloatingToolSections.h"
#include "Floating/Settings/ToolPage.h"
#include "Settings/SettingsFixture.h"
#include "Support/TestToolPlaces.h"
#include "Support/WaitFor.h"
#include "TestTool/TestToolParts.h"

#include <QCheckBox>
#include <QLabel>

#include <gtest/gtest.h>

// The tool built only for tests walks the path a new tool takes (docs/DEVELOPING.md, "Add a
// tool"): one entry in the list, its parts in one file, and nothing else named. What it gets
// from that alone is what every tool gets: a tile and a full page, a shortcut, an entry among
// the Utilities, and its switch heard everywhere.
class TestToolTest : public SettingsFixture {
protected:
    void SetUp() override
    {
        SettingsFixture::SetUp();
        setIdentity(shipping);
        TestToolSwitch::shared().setOn(true);
    }
    void TearDown() override
    {
        TestToolSwitch::shared().setOn(true);
        SettingsFixture::TearDown();
    }
    // The app as a launch wires it: the settings window, every tool's host, the navigation's
    // switches and the global shortcuts on the (simulated) system's hot keys.
    AppModel& launched()
    {
        AppModel& model = configuredModel();
        FloatingToolsSetup::configure(model);
        NavigationWiring::configure(model);
        auto& shortcuts = GlobalShortcuts::shared();
        shortcuts.installHandler();
        shortcuts.registerAll();
        shortcuts.observeToolSwitches();
        return model;
    }
};

// The same places the shipped app's suite finds empty (ToolTableTests) each hold it here.
TEST_F(TestToolTest, ItIsInEveryPlaceAToolIsTakenFrom)
{
    for (const auto& [place, has] : testToolPlaces()) {
        SCOPED_TRACE(place.toStdString());
        EXPECT_TRUE(has);
    }
    // Its numbers are the last of each kind, behind every shipped one.
    EXPECT_EQ(FloatingToolIDs::allCases().last(), FloatingToolID::testTool);
    EXPECT_EQ(ShortcutActions::allCases().last(), ShortcutAction::testTool);
    EXPECT_EQ(ShortcutActions::quickPaste().size(), 9);
    EXPECT_EQ(NavItems::allCases().last(), NavItem::testTool);
    EXPECT_EQ(SettingsTabs::allCases().last(), SettingsTab::testTool);
}

// Its tile opens a page with the switch and the floating section every tool's page has, made
// from its entry, above the one section its folder hands in; the switch turns the tool.
TEST_F(TestToolTest, ItsTileOpensAFullPage)
{
    AppModel& model = launched();
    SettingsBridge::open();
    SettingsRootView& root = SettingsBridge::window()->rootView();
    auto* home = qobject_cast<SettingsHomeView*>(root.page());
    ASSERT_NE(home, nullptr);
    SettingsTile* tile = nullptr;
    for (SettingsTile* t : home->tileButtons()) {
        if (t->accessibleName() == QStringLiteral("Test Tool"))
            tile = t;
    }
    ASSERT_NE(tile, nullptr);
    tile->click();
    EXPECT_EQ(model.settingsTab(), SettingsTab::testTool);

    auto* page = root.page()->findChild<ToolPage*>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(shownText(&page->enableSwitch()), QStringLiteral("Enable Test Tool"));
    EXPECT_TRUE(page->enableSwitch().isVisibleTo(SettingsBridge::window()));
    auto* section = qobject_cast<FloatingToolSettingsSection*>(page->floatingSection());
    ASSERT_NE(section, nullptr);
    EXPECT_EQ(section->tool(), FloatingToolID::testTool);
    EXPECT_NE(page->findChild<QLabel*>(QStringLiteral("testTool.settingsBody")), nullptr);

    ASSERT_TRUE(page->enableSwitch().isChecked());
    page->enableSwitch().click();
    EXPECT_FALSE(TestToolSwitch::shared().isOn());
    TestToolSwitch::shared().setOn(true);
    EXPECT_TRUE(page->enableSwitch().isChecked());
}

// A run without floating tools opens a tool from its module's icon; the test tool has none, so
// such a run can never open it and shows no tile for it, as for the shipped tools without one.
TEST_F(TestToolTest, ARunWithoutFloatingToolsHasNoTileForIt)
{
    EXPECT_TRUE(SettingsPages::tiles().contains(SettingsTab::testTool));
    setIdentity(other);
    const QList<SettingsTab> tiles = SettingsPages::tiles();
    EXPECT_FALSE(tiles.contains(SettingsTab::testTool));
    EXPECT_FALSE(tiles.contains(SettingsTab::keyboard)) << "a shipped tool without a module";
    EXPECT_TRUE(tiles.contains(SettingsTab::calendar)) << "a module without a floating tool";
}

// Its default combination, Super+Ctrl+0, is registered with the system; pressed there, it opens
// the tool's panel with its content, and again hides it. Turned off, the tool gives it up.
TEST_F(TestToolTest, ItsShortcutOpensItsPanel)
{
    launched();
    const KeyCombo combo = ShortcutActions::defaultCombo(ShortcutAction::testTool);
    EXPECT_EQ(combo.linuxText(), QStringLiteral("Super+Ctrl+0"));
    auto& host = FloatingTools::host(FloatingToolID::testTool);
    ASSERT_TRUE(sim.hotKeys->press(combo.keyCode, combo.modifiers));
    sim.hotKeys->release(combo.keyCode, combo.modifiers);
    EXPECT_TRUE(host.isVisible());
    ASSERT_NE(host.panel(), nullptr);
    EXPECT_NE(host.panel()->findChild<TestToolView*>(), nullptr);
    ASSERT_TRUE(sim.hotKeys->press(combo.keyCode, combo.modifiers));
    sim.hotKeys->release(combo.keyCode, combo.modifiers);
    EXPECT_FALSE(host.isVisible());

    // The shortcuts follow the switches in one pass after the turn.
    TestToolSwitch::shared().setOn(false);
    EXPECT_TRUE(waitFor([&] { return !sim.hotKeys->find(combo.keyCode, combo.modifiers); }));
}

// Its entry stands last among the Utilities, with its entry's texts, leads to the tool, and
// goes while the tool is turned off.
TEST_F(TestToolTest, ItsNavigationEntryIsAmongTheUtilities)
{
    launched();
    NavigationState state;
    const auto entries = state.verticalEntries(NavCategory::utilities);
    ASSERT_FALSE(entries.isEmpty());
    const VerticalEntry& last = entries.last();
    EXPECT_EQ(last.item, NavItem::testTool);
    EXPECT_EQ(last.title, QStringLiteral("Test Tool"));
    EXPECT_EQ(last.hint, QStringLiteral("Open the tool built for tests"));
    EXPECT_EQ(last.destination, NavDestination::toTool(FloatingToolID::testTool));

    TestToolSwitch::shared().setOn(false);
    EXPECT_FALSE(state.items(NavCategory::utilities).contains(NavItem::testTool));
    TestToolSwitch::shared().setOn(true);
    EXPECT_TRUE(state.items(NavCategory::utilities).contains(NavItem::testTool));
}
