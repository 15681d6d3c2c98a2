#include "App/AppModel.h"
#include "App/AppTestFixture.h"
#include "App/NavigationWiring.h"
#include "App/ToolTable.h"
#include "Calculator/CalculatorModel.h"
#include "Calendar/CalendarModel.h"
#include "Files/FloatingDesktopState.h"
#include "InputSounds/InputSoundSettings.h"
#include "Timer/TimerModel.h"

#include <gtest/gtest.h>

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
        // A tool with a window of its own is wired; Kavo List lives in the clipboard's.
        EXPECT_EQ(row.configure || row.content, FloatingToolIDs::hostedCases().contains(row.id));
    }
    QList<FloatingToolID> wired;
    for (const auto& wiring : ToolTable::wirings(AppModel::shared()))
        wired.append(wiring.tool);
    EXPECT_EQ(wired, FloatingToolIDs::hostedCases());
    EXPECT_EQ(ToolTable::forPage(SettingsTab::shortcuts), nullptr);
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
    QObject::connect(&links, &NavigationLinks::toolSwitchesChanged, &links, [&told] { ++told; });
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
