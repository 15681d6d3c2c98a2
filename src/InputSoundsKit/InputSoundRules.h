#pragma once

#include <QString>

#include <cstdint>
#include <optional>

// Which sound a key press makes. Key codes are the stored virtual key codes of the sound
// rules (Tab 48, Space 49, Delete 51, Forward Delete 117, Return 36, keypad Enter 76); the
// input taps translate what they hear into them, never passing on which key it was.
namespace InputSoundRules {

enum class Sound { key = 0, wideKey = 1, returnKey = 2, click = 3 };
inline constexpr Sound allSounds[] = {Sound::key, Sound::wideKey, Sound::returnKey, Sound::click};

// The word that stands for a sound in the library's sound keys: "key", "wide", "return",
// "click".
QString word(Sound sound);

// The sound of a key press, or none for a repeat or while secure input is on.
std::optional<Sound> keyDown(int64_t keyCode, bool isRepeat, bool secureInput);

// Replaces the system's secure-input state while it holds a value (the self-check runs set
// it). Read from the tap thread too, hence atomic.
std::optional<bool> secureInputOverride();
void setSecureInputOverride(std::optional<bool> value);
// The override when set, else `systemState`.
bool secureInput(bool systemState);

} // namespace InputSoundRules
