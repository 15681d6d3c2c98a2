#include "Navigation/NavigationLinks.h"
#include "Navigation/NavigationState.h"
#include "SelfCheck/Suites/Suites.h"
#include "Support/SimPlatform.h"

#include <gtest/gtest.h>

#include <map>

namespace FloatingCalculatorSelfTest {

namespace {

using Row = TurnedOffToolsRow;

// The navigation over twelve switches of its own, as the app hands them in.
class TurnedOffToolsRowsTest : public SimPlatformTest {
protected:
    void SetUp() override
    {
        SimPlatformTest::SetUp();
        auto& s = NavigationLinks::shared().switches;
        saved = s;
        const std::pair<SettingsTab, Row::Tool> pages[] = {
            {SettingsTab::clipboard, Row::clipboard},
            {SettingsTab::kavoList, Row::kavoList},
            {SettingsTab::calendar, Row::calendar},
            {SettingsTab::weather, Row::weather},
            {SettingsTab::calculator, Row::calculator},
            {SettingsTab::currency, Row::currency},
            {SettingsTab::worldClock, Row::worldClock},
            {SettingsTab::timer, Row::timer},
            {SettingsTab::desktop, Row::desktop},
            {SettingsTab::kavoLaunch, Row::kavoLaunch},
            {SettingsTab::keyboard, Row::keyboardSounds},
            {SettingsTab::mouse, Row::mouseSounds}};
        for (const auto& [page, tool] : pages)
            s.insert(page, [this, tool = tool] { return on[tool]; });
    }
    void TearDown() override
    {
        NavigationLinks::shared().switches = saved;
        SimPlatformTest::TearDown();
    }
    // Runs the rows from `start` (every tool on), as the suite does; the names that fail.
    QStringList failing(const std::map<Row::Tool, bool>& start)
    {
        on = start;
        const auto found = on;
        for (int t = Row::timer; t < Row::restored; ++t)
            on[Row::Tool(t)] = true;
        NavigationState state;
        QStringList names;
        for (const Row& row : turnedOffToolsRows()) {
            for (const auto& [tool, value] : row.changes) {
                if (tool == Row::restored) {
                    for (const auto& [t, v] : found)
                        if (t != Row::keyboardSounds && t != Row::mouseSounds)
                            on[t] = v;
                } else {
                    on[tool] = value;
                }
            }
            if (!row.holds(state))
                names.append(row.name);
        }
        return names;
    }
    std::map<Row::Tool, bool> on;
    QHash<SettingsTab, std::function<bool()>> saved;
};

std::map<Row::Tool, bool> all(bool value)
{
    std::map<Row::Tool, bool> switches;
    for (int t = Row::timer; t < Row::restored; ++t)
        switches[Row::Tool(t)] = value;
    return switches;
}

} // namespace

// Every row holds for the navigation however the switches stood before: each change adds to
// the ones above it, and the last row puts the tools back before it turns the Timer on.
TEST_F(TurnedOffToolsRowsTest, EveryRowHoldsFromAnyStart)
{
    struct Case {
        const char* name;
        std::map<Row::Tool, bool> start;
    };
    auto timerOff = all(true);
    timerOff[Row::timer] = false;
    const Case cases[] = {{"all on", all(true)}, {"all off", all(false)}, {"timer off", timerOff}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(failing(c.start), QStringList());
    }
    EXPECT_EQ(turnedOffToolsRows().size(), 13);
}

// Navigations that ignore a switch are caught by the rows that turn it off.
TEST_F(TurnedOffToolsRowsTest, ANavigationThatIgnoresASwitchFailsItsRows)
{
    auto& s = NavigationLinks::shared().switches;
    s.insert(SettingsTab::timer, [] { return true; });
    s.insert(SettingsTab::weather, [] { return true; });
    // A Timer that stays also spoils every later row about the Utilities' contents.
    EXPECT_EQ(failing(all(true)),
              (QStringList{
                  QStringLiteral("Timer turned off: no Timer capsule"),
                  QStringLiteral(
                      "the other utilities turned off: Utilities stays, with Keyboard and Mouse"),
                  QStringLiteral("Keyboard Sounds off in Settings too: only Mouse is left"),
                  QStringLiteral("Mouse Sounds off in Settings too: no Utilities capsule"),
                  QStringLiteral("Weather and Calendar both off: no Weather & Calendar capsule")}));
}

} // namespace FloatingCalculatorSelfTest
