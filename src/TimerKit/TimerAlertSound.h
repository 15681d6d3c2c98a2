#pragma once

#include <QString>

#include <array>
#include <optional>

namespace TimerKit {

// The fourteen alert sounds a countdown's completion notice can play, named after the system
// alert sounds. The raw value (also the display name) is what "Timer.json" and the user
// defaults store and what the sound player looks the sound up by. Used by the timer model, the
// completion notice and every sound picker, which lists `all()` in this order.
enum class TimerAlertSound {
    basso,
    blow,
    bottle,
    frog,
    funk,
    glass,
    hero,
    morse,
    ping,
    pop,
    purr,
    sosumi,
    submarine,
    tink,
};

namespace TimerAlertSounds {

inline constexpr TimerAlertSound defaultSound = TimerAlertSound::ping;

// Every case, in picker order.
const std::array<TimerAlertSound, 14>& all();

// "Basso" … "Tink".
QString rawValue(TimerAlertSound sound);
inline QString displayName(TimerAlertSound sound)
{
    return rawValue(sound);
}

// Matches the raw values exactly, case included; any other text gives none.
std::optional<TimerAlertSound> fromRawValue(const QString& raw);

} // namespace TimerAlertSounds
} // namespace TimerKit
