#pragma once

#include <QString>

#include <optional>

namespace CalendarKit {

// The display colour of a calendar from its stored colour text. The Kit has no UI colour
// type, so it gives the sRGB components (alpha is always 1); absent means "use the accent
// colour", which the UI layer supplies. The list panel, the settings pane's calendar list and
// the weather-and-calendar panel call it.
namespace CalendarColor {

struct Rgb {
    int red = 0; // 0 … 255
    int green = 0;
    int blue = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// Leading and trailing runs of "#" are dropped; the rest must read as an unsigned 32-bit
// hexadecimal number (an optional "+", or "-" for zero only; no spaces, no "0x"). Bits 16-23
// are red, 8-15 green, 0-7 blue; bits 24-31 are ignored and three digits are not expanded
// ("#F00" is green 15). Absent text or any other form gives absent (the accent colour).
std::optional<Rgb> color(const std::optional<QString>& hex);

} // namespace CalendarColor
} // namespace CalendarKit
