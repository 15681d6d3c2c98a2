#pragma once

// The arithmetic of Tolvane's synthesized input sounds: recipes of decaying sine partials and
// filtered noise, their variations, and the Original set. Every step is deterministic (fixed
// order of operations, 32- or 64-bit floats as stated, integer wrap-around), because stored
// fingerprints compare the results sample for sample.

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace InputSoundSynthesis {

using Samples = std::shared_ptr<const std::vector<float>>;

struct Partial {
    double frequency;
    double amplitude;
    double decay;
    double delay;
    double attack;
};

struct Noise {
    double amplitude;
    double decay;
    double smoothing;
    bool highPass;
    double delay;
    double attack;
};

struct Recipe {
    double length;
    float peak;
    std::vector<Partial> partials;
    std::vector<Noise> noises;
};

// 64-bit FNV-1a over the UTF-8 bytes, from Tolvane's own start value (stable across runs).
int64_t hashValueStable(const QString& text);

// The recipe as variant `variant` (0 unchanged; 1 to 3 scale frequency, decay and amplitude).
Recipe vary(const Recipe& recipe, int variant);

// Renders the recipe, peak-normalised and faded out over its last 4 ms.
Samples render(const Recipe& recipe, double sampleRate, int64_t seed);

// One buffer of the Original set: a tone with a ramp, an exponential decay and a touch of
// smoothed noise, neither normalised nor faded.
Samples renderOriginal(double seconds, double frequency, float amplitude, double decay,
                       uint32_t seed, double sampleRate);

// The Original set: key (three buffers), wide key (two) and click (two), in stored order.
struct OriginalSet {
    std::vector<Samples> key;
    std::vector<Samples> wideKey;
    std::vector<Samples> click;
};
OriginalSet originalSet(double sampleRate);

// Fingerprint of a buffer (FNV-style over the sample bit patterns, then the frame count).
uint64_t fingerprint(const std::vector<float>& samples);

} // namespace InputSoundSynthesis
