#include "Platform/linux/x11/XRecordMouseMonitor.h"
#include "Support/WaitFor.h"

#include <vector>

#include <gtest/gtest.h>

#include "Support/X11Client.h"

using Platform::MouseButton;
using Platform::linux_backend::XRecordMouseMonitor;

namespace {

// Another client's clicks, heard through the recording; between uses it is stopped and
// started again on the same connections.
TEST(XRecordMouseMonitor, HearsClicksOnlyWhileRunningAndNothingOfTheTimeBetween)
{
    X11Client clicker;
    ASSERT_X11_CLIENT(clicker);
    std::vector<MouseButton> presses;
    int releases = 0;
    XRecordMouseMonitor monitor([&](MouseButton b) { presses.push_back(b); },
                                [&](MouseButton) { ++releases; });
    clicker.moveTo(300, 300);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        presses.clear();
        releases = 0;
        ASSERT_TRUE(monitor.start());
        clicker.click(3);
        ASSERT_TRUE(waitFor([&] { return releases == 1; }));
        EXPECT_EQ(presses, std::vector<MouseButton>{MouseButton::right});

        // Clicks while stopped reach nobody, then or at the next start.
        monitor.stop();
        EXPECT_FALSE(monitor.isRunning());
        clicker.click(1);
        clicker.click(1);
        runFor(300);
        EXPECT_EQ(presses.size(), 1u);
        EXPECT_EQ(releases, 1);
    }
}

} // namespace
