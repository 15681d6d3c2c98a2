#include "TimerKit/AlertSoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace TimerKit::AlertSoundSynth {

namespace {

enum class Wave { sine, square, triangle, noise };

// One tone of a recipe: it starts at `start` seconds, lasts `length`, glides from `from` to
// `to` Hz, fades with `decay` (per second, exponential) after a short attack, and may be
// shaken by a tremolo of `tremoloHz` at depth `tremolo`. `overtone` adds the second and third
// harmonics at that share, for a brighter, bell-like colour.
struct Tone {
    double start;
    double length;
    double from;
    double to;
    double decay;
    Wave wave = Wave::sine;
    double gain = 1.0;
    double overtone = 0.0;
    double tremoloHz = 0.0;
    double tremolo = 0.0;
};

std::vector<Tone> recipe(TimerAlertSound sound)
{
    switch (sound) {
    case TimerAlertSound::basso:
        return {{0.0, 0.7, 98, 92, 4.0, Wave::square, 0.5, 0.2}};
    case TimerAlertSound::blow:
        return {{0.0, 0.6, 900, 500, 3.0, Wave::noise, 0.6, 0.0, 6, 0.5},
                {0.0, 0.6, 320, 300, 3.5, Wave::sine, 0.4}};
    case TimerAlertSound::bottle:
        return {{0.0, 0.45, 520, 560, 7.0, Wave::triangle, 0.9, 0.1, 30, 0.2}};
    case TimerAlertSound::frog:
        return {{0.0, 0.12, 240, 180, 10.0, Wave::square, 0.6, 0.0, 40, 0.9},
                {0.18, 0.14, 230, 170, 10.0, Wave::square, 0.6, 0.0, 40, 0.9}};
    case TimerAlertSound::funk:
        return {{0.0, 0.18, 196, 196, 8.0, Wave::square, 0.5, 0.3},
                {0.2, 0.35, 147, 130, 6.0, Wave::square, 0.5, 0.3}};
    case TimerAlertSound::glass:
        return {{0.0, 1.3, 1568, 1568, 3.0, Wave::sine, 0.8, 0.35},
                {0.0, 1.3, 2349, 2349, 4.5, Wave::sine, 0.3}};
    case TimerAlertSound::hero:
        return {{0.0, 0.2, 523, 523, 5.0, Wave::triangle, 0.8, 0.2},
                {0.16, 0.2, 659, 659, 5.0, Wave::triangle, 0.8, 0.2},
                {0.32, 0.6, 784, 784, 3.0, Wave::triangle, 0.9, 0.2}};
    case TimerAlertSound::morse:
        return {{0.0, 0.08, 820, 820, 1.0, Wave::sine, 0.7},
                {0.14, 0.08, 820, 820, 1.0, Wave::sine, 0.7},
                {0.28, 0.24, 820, 820, 1.0, Wave::sine, 0.7}};
    case TimerAlertSound::ping:
        return {{0.0, 1.0, 1318, 1318, 4.0, Wave::sine, 0.9, 0.15}};
    case TimerAlertSound::pop:
        return {{0.0, 0.09, 700, 160, 30.0, Wave::sine, 1.0}};
    case TimerAlertSound::purr:
        return {{0.0, 0.8, 150, 140, 2.5, Wave::triangle, 0.8, 0.2, 24, 0.8}};
    case TimerAlertSound::sosumi:
        return {{0.0, 0.25, 1046, 1046, 9.0, Wave::triangle, 0.8, 0.4},
                {0.12, 0.4, 784, 784, 7.0, Wave::triangle, 0.8, 0.4}};
    case TimerAlertSound::submarine:
        return {{0.0, 1.45, 466, 440, 2.2, Wave::sine, 0.9, 0.1, 5, 0.15}};
    case TimerAlertSound::tink:
        return {{0.0, 0.15, 3135, 3135, 25.0, Wave::sine, 0.8, 0.2}};
    }
    return {};
}

double wave(Wave shape, double phase, std::uint32_t& noise)
{
    switch (shape) {
    case Wave::sine:
        return std::sin(phase);
    case Wave::square:
        return std::sin(phase) >= 0 ? 0.6 : -0.6;
    case Wave::triangle:
        return 2.0 / std::numbers::pi * std::asin(std::sin(phase));
    case Wave::noise:
        noise = noise * 1664525u + 1013904223u; // a fixed generator: the same sound every run
        return static_cast<double>(noise >> 8) / double(1u << 24) * 2.0 - 1.0;
    }
    return 0;
}

} // namespace

std::vector<float> synthesize(TimerAlertSound sound)
{
    const auto tones = recipe(sound);
    double end = 0;
    for (const auto& tone : tones)
        end = std::max(end, tone.start + tone.length);
    end = std::min(end, maximumSeconds);
    const auto frames = static_cast<size_t>(end * sampleRate);
    std::vector<double> mix(frames, 0.0);
    std::uint32_t noise = 0x2545F491u;
    for (const auto& tone : tones) {
        const auto first = static_cast<size_t>(tone.start * sampleRate);
        const auto count = std::min(static_cast<size_t>(tone.length * sampleRate),
                                    frames > first ? frames - first : 0);
        double phase = 0;
        for (size_t i = 0; i < count; ++i) {
            const double t = static_cast<double>(i) / sampleRate;
            const double progress = t / tone.length;
            const double frequency = tone.from + (tone.to - tone.from) * progress;
            phase += 2.0 * std::numbers::pi * frequency / sampleRate;
            // A 5 ms attack and a 10 ms release keep every edge free of clicks.
            const double attack = std::min(1.0, t / 0.005);
            const double release = std::min(1.0, (tone.length - t) / 0.01);
            double envelope = attack * release * std::exp(-tone.decay * t);
            if (tone.tremolo > 0)
                envelope *= 1.0 - tone.tremolo * 0.5 *
                                      (1.0 + std::sin(2.0 * std::numbers::pi * tone.tremoloHz * t));
            double value = wave(tone.wave, phase, noise);
            if (tone.overtone > 0)
                value += tone.overtone * (std::sin(2 * phase) + 0.5 * std::sin(3 * phase));
            mix[first + i] += tone.gain * envelope * value;
        }
    }
    double peak = 0;
    for (const double v : mix)
        peak = std::max(peak, std::abs(v));
    const double scale = peak > 0 ? 0.8 / peak : 0;
    std::vector<float> samples(frames);
    for (size_t i = 0; i < frames; ++i)
        samples[i] = static_cast<float>(mix[i] * scale);
    return samples;
}

} // namespace TimerKit::AlertSoundSynth
