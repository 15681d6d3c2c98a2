#include "App/AppModel.h"
#include "App/AppTestFixture.h"
#include "App/NavigationWiring.h"
#include "App/ToolTable.h"
#include "AppSupport/ToolList.h"
#include "Calculator/CalculatorModel.h"
#include "Calendar/CalendarModel.h"
#include "Calendar/CalendarSettings.h"
#include "Files/FloatingDesktopState.h"
#include "Floating/ListPanels/ListPanelController.h"
#include "InputSounds/InputSoundSettings.h"
#include "KavoDock/KavoDockSettings.h"
#include "Support/TestToolPlaces.h"
#include "Timer/TimerModel.h"

#include <gtest/gtest.h>

#include <memory>

class ToolTableTest : public AppTestFixture {};

// A row that names another tool's page, shortcut or wiring would open the wrong thing from
// the navigation, a shortcut or the settings window.
TEST_F(ToolTableTest, EveryRowDescribesItsOwnToolInIdentityOrder)
{
    const auto& rows = ToolTable::rows();
    ASSERT_EQ(rows.size(), FloatingToolIDs::allCases().size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const ToolDescriptor& row = rows[i];
        SCOPED_TRACE(FloatingToolIDs::rawValue(row.id).toStdString());
        EXPECT_EQ(row.id, FloatingToolIDs::allCases()[i]);
        EXPECT_EQ(row.settingsTab, FloatingToolIDs::settingsTab(row.id));
        EXPECT_EQ(ToolTable::forPage(row.settingsTab), &row);
        EXPECT_EQ(row.shortcut, ShortcutActions::forTool(row.id));
        EXPECT_TRUE(row.settingsPane);
        // A switch that is read but never heard leaves the navigation showing a tool turned off.
        EXPECT_EQ(row.isOn == nullptr, row.observeSwitch == nullptr);
        // One that cannot be turned is one the self-check cannot turn off.
        EXPECT_EQ(row.isOn == nullptr, row.setOn == nullptr);
        // A tool with a window of its own is wired; Kavo List lives in the clipboard's.
        EXPECT_EQ(row.configure || row.content, FloatingToolIDs::hostedCases().contains(row.id));
    }
    QList<FloatingToolID> wired;
    for (const auto& wiring : ToolTable::wirings(AppModel::shared()))
        wired.append(wiring.tool);
    EXPECT_EQ(wired, FloatingToolIDs::hostedCases());
    EXPECT_EQ(ToolTable::forPage(SettingsTab::shortcuts), nullptr);
}

// The pages of the list with no floating tool come from their folders beside the tools' rows;
// a page that came from nowhere would show its title alone, one that a tool's row also claims
// would show that tool's pane.
TEST_F(ToolTableTest, EachPageWithNoFloatingToolIsHandedInByItsFolder)
{
    QList<SettingsTab> pages;
    for (const PageDescriptor& row : ToolTable::pages()) {
        SCOPED_TRACE(SettingsTabs::rawValue(row.page).toStdString());
        pages.append(row.page);
        EXPECT_EQ(ToolTable::forPage(row.page), nullptr);
        EXPECT_EQ(ToolTable::forPageOnly(row.page), &row);
        EXPECT_TRUE(row.settingsPane);
        EXPECT_EQ(row.isOn == nullptr, row.observeSwitch == nullptr);
        EXPECT_EQ(row.isOn == nullptr, row.setOn == nullptr);
    }
    EXPECT_EQ(pages, (QList<SettingsTab>{SettingsTab::calendar, SettingsTab::kavoDock}));
    EXPECT_EQ(ToolTable::forPageOnly(SettingsTab::weather), nullptr);
    EXPECT_EQ(ToolTable::forPageOnly(SettingsTab::privacy), nullptr);

    AppModel& model = AppModel::shared();
    const std::unique_ptr<QWidget> calendar(
        ToolTable::forPageOnly(SettingsTab::calendar)->settingsPane(model));
    EXPECT_TRUE(qobject_cast<CalendarSettings*>(calendar.get()));
    const std::unique_ptr<QWidget> dock(
        ToolTable::forPageOnly(SettingsTab::kavoDock)->settingsPane(model));
    EXPECT_TRUE(qobject_cast<KavoDockSettings*>(dock.get()));
}

// An entry with a menu-bar module hands in the list panel its icon opens, and only such an
// entry: each module's panel opens its own page on Ctrl+Comma and has its content to show.
TEST_F(ToolTableTest, EachModuleOpensTheListPanelItsPageHandsIn)
{
    for (const ToolDescriptor& row : ToolTable::rows()) {
        SCOPED_TRACE(SettingsTabs::rawValue(row.settingsTab).toStdString());
        EXPECT_EQ(row.listPanel != nullptr, OwnModules::ofPage(row.settingsTab).has_value());
    }
    for (const PageDescriptor& row : ToolTable::pages()) {
        SCOPED_TRACE(SettingsTabs::rawValue(row.page).toStdString());
        EXPECT_EQ(row.listPanel != nullptr, OwnModules::ofPage(row.page).has_value());
    }
    AppModel& model = AppModel::shared();
    EXPECT_EQ(ToolTable::listPanel(OwnModule::organizer, model), nullptr);
    for (const SettingsTab page : SettingsTabs::allCases()) {
        const auto module = OwnModules::ofPage(page);
        if (!module)
            continue;
        SCOPED_TRACE(OwnModules::rawValue(*module).toStdString());
        ListPanelController* panel = ToolTable::listPanel(*module, model);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->settingsPage(), page);
        EXPECT_TRUE(panel->makeContent);
        panel->resetForTesting();
    }
    // The launch's wiring makes each over the app model: a new tool's panel needs no step of
    // its own before its icon opens it.
    NavigationWiring::configure(model);
    for (const OwnModule module : OwnModules::allCases()) {
        if (ListPanelController* panel = ToolTable::listPanel(module, model)) {
            SCOPED_TRACE(OwnModules::rawValue(module).toStdString());
            EXPECT_TRUE(panel->isConfigured());
            panel->resetForTesting();
        }
    }
}

// The navigation and the global shortcuts hear each tool's switch through its row: off, the
// page's switch reads off and they are told; back on, on again.
TEST_F(ToolTableTest, TheNavigationFollowsEachSwitchTheTableHandsIn)
{
    AppModel& model = AppModel::shared();
    NavigationWiring::configure(model);
    struct Case {
        const char* name;
        SettingsTab page;
        std::function<void(bool)> set;
    };
    const Case cases[] = {
        {"a model with a signal of its own", SettingsTab::timer,
         [&model](bool on) { model.timer().setEnabled(on); }},
        {"a model that tells of every change", SettingsTab::calculator,
         [&model](bool on) { model.calculator().setEnabled(on); }},
        {"a tool's own switch", SettingsTab::desktop,
         [](bool on) { FloatingDesktopState::shared().setEnabled(on); }},
        {"one of two switches in one settings object", SettingsTab::keyboard,
         [](bool on) { InputSoundSettings::shared().setKeyboardEnabled(on); }},
        {"the calendar half of Weather & Calendar", SettingsTab::calendar,
         [&model](bool on) { model.calendar().setEnabled(on); }},
    };
    auto& links = NavigationLinks::shared();
    int told = 0;
    // Heard for this test only: the links outlive it, and a later switch turned would count on.
    QObject listener;
    QObject::connect(&links, &NavigationLinks::toolSwitchesChanged, &listener, [&told] { ++told; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.set(true);
        ASSERT_TRUE(links.isOn(c.page));
        int before = told;
        c.set(false);
        EXPECT_FALSE(links.isOn(c.page));
        EXPECT_GT(told, before);
        before = told;
        c.set(true);
        EXPECT_TRUE(links.isOn(c.page));
        EXPECT_GT(told, before);
    }
}

// The self-check turns each tool off and on through its row: a row that turned another tool's
// switch than the one it reads would pass its checks on the wrong tool.
TEST_F(ToolTableTest, EachRowTurnsTheSwitchItReads)
{
    AppModel& model = AppModel::shared();
    for (const ToolDescriptor& row : ToolTable::rows()) {
        if (!row.setOn)
            continue;
        SCOPED_TRACE(FloatingToolIDs::rawValue(row.id).toStdString());
        row.setOn(model, false);
        EXPECT_FALSE(row.isOn(model));
        row.setOn(model, true);
        EXPECT_TRUE(row.isOn(model));
    }
}

// The shipped app links the libraries as this suite does, without the test tool's parts: the
// tool is in none of the places a tool is taken from, so it has no tile, shortcut, navigation
// entry or stored key there, and the shipped tools keep every number (ToolIdentityTests).
TEST_F(ToolTableTest, AProgramWithoutTheTestToolHasItNowhere)
{
    setIdentity(QStringLiteral("com.varnoli.tolvane"));
    EXPECT_FALSE(ToolList::hasTestTool());
    for (const auto& [place, has] : testToolPlaces()) {
        SCOPED_TRACE(place.toStdString());
        EXPECT_FALSE(has);
    }
    for (const ToolDescriptor& row : ToolTable::rows())
        EXPECT_NE(row.id, FloatingToolID::testTool);
    EXPECT_EQ(ShortcutActions::quickPaste().size(), 9);
}
