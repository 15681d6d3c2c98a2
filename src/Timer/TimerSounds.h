#pragma once

#include "Platform/AudioOutput.h"
#include "TimerKit/TimerAlertSound.h"

// The Timer's alert sounds as clips: synthesized once per sound on first use, named by the
// sound's raw value ("Ping"), and played through the platform's audio output. Every place
// that plays an alert sound (the tick, the sound menu, the settings preview) comes here.
namespace TimerSounds {
Platform::PcmClip clip(TimerKit::TimerAlertSound sound);
// Starts the sound and returns at once.
void play(TimerKit::TimerAlertSound sound);
} // namespace TimerSounds
