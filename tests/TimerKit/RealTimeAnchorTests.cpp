#include "TimerKit/RealTimeAnchor.h"

#include <gtest/gtest.h>

using TimerKit::RealTimeAnchor;

// Between two readings the monotonic clock says how much time passed; what the wall clock moved
// beyond that, past the tolerance, is the setting to apply.
TEST(RealTimeAnchor, TellsASettingOfTheWallClockFromTimePassing)
{
    const struct {
        double wall;      // the second reading's wall clock, the first being 1000 s
        qint64 monotonic; // its monotonic clock, the first being 50,000 ms
        double shift;
    } cases[] = {
        {1010, 60'000, 0},                   // ten seconds passed
        {1011.5, 60'000, 0},                 // a correction within the tolerance
        {1000 + 86400 + 10, 60'000, 86400},  // set a day ahead
        {1000 - 86400 + 10, 60'000, -86400}, // set a day back
        {1000, 60'000, -10},                 // set back ten seconds: it stood still
        {5000, 4'050'000, 0},                // an hour's wait with no reading between
    };
    for (const auto& c : cases) {
        RealTimeAnchor anchor;
        EXPECT_EQ(anchor.take(1000, 50'000), 0); // the first pair is only a reading
        EXPECT_DOUBLE_EQ(anchor.instant(9999, 55'000), 1005);
        EXPECT_DOUBLE_EQ(anchor.take(c.wall, c.monotonic), c.shift) << c.wall;
        // The new pair is the reading the next one is judged by.
        EXPECT_DOUBLE_EQ(anchor.instant(0, c.monotonic + 1'000), c.wall + 1);
    }
    RealTimeAnchor cleared;
    cleared.take(1000, 50'000);
    cleared.clear();
    EXPECT_EQ(cleared.instant(42, 99'000), 42);
}
