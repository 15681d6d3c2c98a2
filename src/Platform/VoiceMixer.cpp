#include "Platform/VoiceMixer.h"

#include <algorithm>
#include <cmath>

namespace Platform {

void VoiceMixer::start(int voice, const PcmClip& clip, float gain)
{
    if (voice < 0 || voice >= voiceCount)
        return;
    Voice& v = voices_[static_cast<size_t>(voice)];
    v.clip = clip;
    v.position = 0;
    v.gain = gain;
    v.active = !clip.isEmpty();
    v.started = ++starts_;
}

void VoiceMixer::stopAll()
{
    for (auto& v : voices_) {
        v.active = false;
        v.clip = {};
    }
}

bool VoiceMixer::isSounding() const
{
    return std::any_of(voices_.begin(), voices_.end(), [](const Voice& v) { return v.active; });
}

float VoiceMixer::limit(float sample, float& gain)
{
    const float level = std::abs(sample) * gain;
    if (level > ceiling)
        gain = ceiling / std::abs(sample);
    const float out = std::clamp(sample * gain, -ceiling, ceiling);
    gain = std::min(1.0f, 1.0f - (1.0f - gain) * releasePerSample);
    return out;
}

void VoiceMixer::render(float* out, int frames)
{
    if (aboutToRender)
        aboutToRender();
    if (firstSampleLeft) {
        // Several sounds may start in one period, the round robin wrapping between them: told
        // by when they started, not by voice.
        quint64 told = 0;
        for (;;) {
            const Voice* next = nullptr;
            for (const auto& v : voices_) {
                if (v.active && v.position == 0 && v.started > told &&
                    (!next || v.started < next->started))
                    next = &v;
            }
            if (!next)
                break;
            firstSampleLeft(next->clip.name);
            told = next->started;
        }
    }
    std::fill(out, out + frames, 0.0f);
    for (auto& v : voices_) {
        if (!v.active)
            continue;
        const auto& samples = *v.clip.samples;
        const size_t count = std::min(static_cast<size_t>(frames), samples.size() - v.position);
        for (size_t i = 0; i < count; ++i)
            out[i] += samples[v.position + i] * v.gain;
        v.position += count;
        if (v.position >= samples.size()) {
            v.active = false;
            v.clip = {};
        }
    }
    for (int i = 0; i < frames; ++i)
        out[i] = limit(out[i] * masterGain_, limiterGain_);
}

} // namespace Platform
