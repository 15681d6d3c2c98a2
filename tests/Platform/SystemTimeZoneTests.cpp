#include "Platform/linux/system/SystemTimeZone.h"

#include <gtest/gtest.h>

using Platform::linux_backend::SystemTimeZone::usableVariable;

// A TZ the toolkit reads a zone from is kept as it is; one it cannot falls back to the
// system's zone (empty: TZ unset), and a path into the zone files becomes the zone's name.
TEST(SystemTimeZone, KeepsAKnownZoneAndDropsAnUnknownOne)
{
    const struct {
        const char* tz;
        const char* usable;
    } cases[] = {
        {"", ""},
        {"Europe/Berlin", "Europe/Berlin"},
        {":Europe/Berlin", ":Europe/Berlin"},
        {"UTC", "UTC"},
        {"EST5EDT", "EST5EDT"},
        {"<+0330>-3:30", "<+0330>-3:30"},
        {"Garbage/Zone", ""},
        {":/etc/passwd", ""},
        {"UTC+99", ""},
        {"../../etc/passwd", ""},
        {":/usr/share/zoneinfo/Asia/Tokyo", "Asia/Tokyo"},
        {"/usr/share/zoneinfo/../../../etc/passwd", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(usableVariable(c.tz), QByteArray(c.usable)) << c.tz;
}
