#include "SelfCheck/FloatingCalculatorSelfTest.h"
#include "SelfCheck/Suites/Suites.h"
#include "Support/SimPlatform.h"

#include <gtest/gtest.h>

namespace FloatingCalculatorSelfTest {

namespace {

class PlacementRuleChecksTest : public SimPlatformTest {
protected:
    void SetUp() override
    {
        SimPlatformTest::SetUp();
        resetForTesting();
    }
    QStringList lines() const
    {
        return QString::fromUtf8(sim.process->standardOutput).split(u'\n', Qt::SkipEmptyParts);
    }
};

} // namespace

// The rule's promises on every made-up screen, both orders of opening, and the two crowded
// screens: each case is one line, and every one of them holds.
TEST_F(PlacementRuleChecksTest, EveryCaseOfTheRuleHolds)
{
    placementRuleChecks({});
    const QStringList printed = lines();
    ASSERT_EQ(printed.size(), 27);
    for (const QString& line : printed) {
        SCOPED_TRACE(line.toStdString());
        EXPECT_TRUE(line.startsWith(QStringLiteral("FLOATTEST PASS rule: ")));
    }
    EXPECT_EQ(failures(), 0);

    struct Case {
        int index;
        const char* name;
    };
    const Case cases[] = {
        {0, "rule: 13-inch 1470x919, Calculator then Currency \u2192 side by side, 16 pt apart, on "
            "screen"},
        {1, "rule: 13-inch 1470x919, Calculator then Currency spacing is 16 pt"},
        {3, "rule: 13-inch 1470x919, Currency then Calculator spacing is 16 pt"},
        {22, "rule: second display left of main, Currency then Calculator \u2192 side by side, 16 "
             "pt apart, on screen"},
        {24, "rule: no room (900x560) \u2192 overlap fallback, still fully on screen"},
        // The spots beside are too narrow: one above or below wins.
        {25, "rule: no room beside (700 wide) \u2192 another free spot (aboveBelow)"},
        {26, "rule: that spot doesn't overlap"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(printed.value(c.index),
                  QStringLiteral("FLOATTEST PASS ") + QString::fromUtf8(c.name));
    }
}

} // namespace FloatingCalculatorSelfTest
