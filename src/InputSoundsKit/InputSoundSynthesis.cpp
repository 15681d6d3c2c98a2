#include "InputSoundsKit/InputSoundSynthesis.h"

#include <QByteArray>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace InputSoundSynthesis {

namespace {

constexpr uint32_t nextState(uint32_t state)
{
    return state * 1664525u + 1013904223u;
}

struct Variation {
    double frequency;
    double decay;
    double amplitude;
};
constexpr Variation variations[4] = {
    {1.0, 1.0, 1.0}, {0.975, 1.08, 0.95}, {1.028, 0.92, 1.0}, {0.99, 1.04, 0.92}};

} // namespace

int64_t hashValueStable(const QString& text)
{
    uint64_t h = 1469598103934665603ull;
    const QByteArray bytes = text.toUtf8();
    for (const char c : bytes) {
        h ^= static_cast<uint8_t>(c);
        h *= 1099511628211ull;
    }
    return static_cast<int64_t>(h);
}

Recipe vary(const Recipe& recipe, int variant)
{
    if (variant < 1)
        return recipe;
    const Variation& v = variations[variant % 4];
    Recipe out = recipe;
    for (auto& p : out.partials) {
        p.frequency *= v.frequency;
        p.amplitude *= v.amplitude;
        p.decay *= v.decay;
    }
    for (auto& n : out.noises)
        n.decay *= v.decay;
    return out;
}

Samples render(const Recipe& recipe, double sampleRate, int64_t seed)
{
    const double rate = sampleRate;
    const auto frames = static_cast<size_t>(recipe.length * rate);
    std::vector<double> acc(frames, 0.0);

    for (const auto& p : recipe.partials) {
        for (size_t k = 0; k < frames; ++k) {
            const double t = static_cast<double>(k) / rate - p.delay;
            if (t < 0)
                continue;
            const double ramp = std::min(t / p.attack, 1.0);
            acc[k] += std::sin((p.frequency * (2 * std::numbers::pi)) * t) *
                      (std::exp(-t / p.decay) * (p.amplitude * ramp));
        }
    }

    uint32_t state =
        374761393u + 2246822519u * static_cast<uint32_t>(static_cast<uint64_t>(seed) & 0xffffffffu);
    for (const auto& n : recipe.noises) {
        double low = 0;
        for (size_t k = 0; k < frames; ++k) {
            state = nextState(state);
            const double r = static_cast<double>(static_cast<int32_t>(state)) / 2147483647.0;
            low = low + n.smoothing * (r - low);
            const double t = static_cast<double>(k) / rate - n.delay;
            if (t >= 0) {
                const double ramp = std::min(t / n.attack, 1.0);
                acc[k] +=
                    std::exp(-t / n.decay) * (n.amplitude * ramp) * (n.highPass ? r - low : low);
            }
        }
    }

    const size_t fade = std::min(static_cast<size_t>(rate * 0.004), frames);
    for (size_t j = 0; j < fade; ++j)
        acc[frames - 1 - j] *= static_cast<double>(j) / static_cast<double>(fade);

    double m = 0;
    for (double v : acc)
        m = std::max(m, std::abs(v));
    const double scale = m > 0 ? static_cast<double>(recipe.peak) / m : 0.0;
    auto out = std::make_shared<std::vector<float>>(frames);
    for (size_t k = 0; k < frames; ++k)
        (*out)[k] = static_cast<float>(acc[k] * scale);
    return out;
}

Samples renderOriginal(double seconds, double frequency, float amplitude, double decay,
                       uint32_t seed, double sampleRate)
{
    const auto frames = static_cast<size_t>(seconds * sampleRate);
    auto out = std::make_shared<std::vector<float>>(frames);
    float low = 0;
    uint32_t state = seed;
    for (size_t j = 0; j < frames; ++j) {
        const double t = static_cast<double>(j) / sampleRate;
        state = nextState(state);
        const float x = static_cast<float>(static_cast<double>(static_cast<int32_t>(state)) *
                                           (1.0 / 2147483648.0));
        low = low + (x - low) * 0.35f;
        const auto env = static_cast<float>(std::exp(-t / decay));
        const auto ramp = static_cast<float>(std::min(t / 0.0006, 1.0));
        const auto tone = static_cast<float>(std::sin((frequency * (2 * std::numbers::pi)) * t));
        (*out)[j] = ((ramp * amplitude) * env) * (tone * 0.6f + low * 0.4f);
    }
    return out;
}

OriginalSet originalSet(double sampleRate)
{
    constexpr uint32_t step = 2654435761u;
    OriginalSet set;
    const double keys[] = {2300, 2600, 2900};
    for (uint32_t n = 0; n < 3; ++n)
        set.key.push_back(renderOriginal(0.03, keys[n], 0.22f, 0.0045, (n + 1) * step, sampleRate));
    const double wides[] = {1200, 1350};
    for (uint32_t n = 0; n < 2; ++n)
        set.wideKey.push_back(
            renderOriginal(0.045, wides[n], 0.24f, 0.007, 1401181143u + n * step, sampleRate));
    const double clicks[] = {1700, 1900};
    for (uint32_t n = 0; n < 2; ++n)
        set.click.push_back(
            renderOriginal(0.025, clicks[n], 0.26f, 0.0028, 3428989595u + n * step, sampleRate));
    return set;
}

uint64_t fingerprint(const std::vector<float>& samples)
{
    uint64_t h = 1469598103934665603ull;
    for (const float s : samples) {
        uint32_t bits = 0;
        std::memcpy(&bits, &s, sizeof bits);
        h ^= bits;
        h *= 1099511628211ull;
    }
    return h ^ static_cast<uint64_t>(samples.size());
}

} // namespace InputSoundSynthesis
