#pragma once

#include "TimerKit/TimerAlertSound.h"

#include <vector>

namespace TimerKit {

// The fourteen alert sounds, made at run time from our own recipes: each is a few tones or
// noise bursts with their own pitch, envelope and rhythm, so every sound is told apart by ear.
// Mono float samples in -1 … 1 at `sampleRate`, never longer than `maximumSeconds`. Pure and
// deterministic; the Timer caches the result and plays it through the platform's output.
namespace AlertSoundSynth {

inline constexpr int sampleRate = 44100;
inline constexpr double maximumSeconds = 1.5;

std::vector<float> synthesize(TimerAlertSound sound);

} // namespace AlertSoundSynth
} // namespace TimerKit
