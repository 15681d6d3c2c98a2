#include "App/SettingsPlacement.h"
#include "Support/QtPrinters.h"

#include <gtest/gtest.h>

using Platform::ScreenPoint;
using Platform::ScreenRect;
using Screen = Platform::Screens::Screen;

namespace {

// A 1440 × 900 primary with a 24-point bar at the top, and a second screen to its right.
const Screen primary{QStringLiteral("primary"), {0, 0, 1440, 900}, {0, 0, 1440, 876}, 1};
const Screen second{QStringLiteral("second"), {1440, 100, 1000, 700}, {1440, 100, 1000, 700}, 1};

} // namespace

TEST(SettingsPlacement, OpensBesideTheFrameInsideTheVisibleFrame)
{
    struct Case {
        const char* name;
        ScreenRect frame;
        Platform::ScreenSize window;
        ScreenPoint expected;
    };
    const Case cases[] = {
        // Room on the right: left edge 12 to the right, tops level.
        {"right side", {100, 300, 200, 400}, {560, 600}, {312, 100}},
        // No room on the right: right edge 12 to the left of the frame.
        {"left fallback", {1000, 300, 200, 400}, {560, 600}, {428, 100}},
        // Neither side fits: the left clamp, then the right clamp.
        {"left clamp", {400, 300, 1000, 400}, {560, 600}, {0, 100}},
        // Near the bottom: pushed up to the visible bottom.
        {"bottom clamp", {100, 0, 200, 300}, {560, 600}, {312, 0}},
        // Near the top: pulled down under the bar.
        {"top clamp", {100, 700, 200, 300}, {560, 600}, {312, 276}},
        // Taller than the visible frame: the top stays visible.
        {"taller than the screen", {100, 300, 200, 400}, {560, 1000}, {312, -124}},
        // Wider than the visible frame: the right edge wins.
        {"wider than the screen", {100, 300, 200, 400}, {1600, 600}, {-160, 100}},
        // On the second screen, kept inside its own visible frame.
        {"second screen", {1600, 300, 200, 400}, {560, 600}, {1812, 100}},
        // Touching no screen: the primary's rules.
        {"no screen touched", {5000, 5000, 100, 100}, {560, 600}, {880, 276}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SettingsPlacement::origin(c.frame, c.window, {primary, second}), c.expected);
    }
}

TEST(SettingsPlacement, NoScreenLeavesTheWindowWhereItIs)
{
    EXPECT_FALSE(SettingsPlacement::origin({0, 0, 10, 10}, {560, 600}, {}).has_value());
    EXPECT_FALSE(SettingsPlacement::centred({560, 600}, {}).has_value());
}

TEST(SettingsPlacement, CentresOnThePrimaryVisibleFrame)
{
    EXPECT_EQ(SettingsPlacement::centred({560, 600}, {primary, second}), (ScreenPoint{440, 138}));
}
