#include "Navigation/NavigationLinks.h"
#include "Navigation/NavigationState.h"
#include "SelfCheck/Suites/Suites.h"
#include "Support/SimPlatform.h"

#include <gtest/gtest.h>

#include <map>

namespace FloatingCalculatorSelfTest {

namespace {

using Row = TurnedOffToolsRow;

// The navigation over a switch of its own for every page, as the app hands them in.
class TurnedOffToolsRowsTest : public SimPlatformTest {
protected:
    void SetUp() override
    {
        SimPlatformTest::SetUp();
        auto& s = NavigationLinks::shared().switches;
        saved = s;
        for (const SettingsTab page : SettingsTabs::allCases())
            s.insert(page, [this, page] { return on[page]; });
    }
    void TearDown() override
    {
        NavigationLinks::shared().switches = saved;
        SimPlatformTest::TearDown();
    }
    // Runs the rows from `start` (every tool on), as the suite does; the names that fail.
    QStringList failing(const std::map<SettingsTab, bool>& start)
    {
        const auto found = start;
        on = all(true);
        NavigationState state;
        QStringList names;
        for (const Row& row : turnedOffToolsRows()) {
            if (row.restoresFirst)
                on = found;
            for (const auto& [page, value] : row.changes)
                on[page] = value;
            if (!row.holds(state))
                names.append(row.name);
        }
        return names;
    }
    static std::map<SettingsTab, bool> all(bool value)
    {
        std::map<SettingsTab, bool> switches;
        for (const SettingsTab page : SettingsTabs::allCases())
            switches[page] = value;
        return switches;
    }
    std::map<SettingsTab, bool> on;
    QHash<SettingsTab, std::function<bool()>> saved;
};

} // namespace

// Every row holds for the navigation however the switches stood before: each change adds to
// the ones above it, and the last row puts the tools back before it turns the Timer on.
TEST_F(TurnedOffToolsRowsTest, EveryRowHoldsFromAnyStart)
{
    struct Case {
        const char* name;
        std::map<SettingsTab, bool> start;
    };
    auto timerOff = all(true);
    timerOff[SettingsTab::timer] = false;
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
