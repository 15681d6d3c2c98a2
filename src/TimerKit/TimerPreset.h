#pragma once

#include <QString>

#include <array>
#include <optional>

namespace TimerKit {

// The four built-in countdown presets of the floating timer. The raw value is also the
// preset's identity (`id`).
enum class TimerPreset {
    pomodoro,
    shortBreak,
    longSession,
    longBreak,
};

namespace TimerPresets {

// Every case, in display order.
const std::array<TimerPreset, 4>& all();

// "pomodoro", "shortBreak", "longSession", "longBreak".
QString rawValue(TimerPreset preset);
inline QString id(TimerPreset preset)
{
    return rawValue(preset);
}
// "Pomodoro (25m)" and so on.
QString title(TimerPreset preset);
// Seconds.
double duration(TimerPreset preset);

// The name of a countdown that no named preset set up: "Timer (10s)", "Timer (25m)",
// "Timer (1h 30m)", "Timer (2m 5s)", the duration rounded to whole seconds like the clock text.
QString durationTitle(double seconds);

// Matches the raw values exactly; any other text (a title included) gives none.
std::optional<TimerPreset> fromRawValue(const QString& raw);

} // namespace TimerPresets
} // namespace TimerKit
