#pragma once

#include "Platform/AudioOutput.h"

#include <QString>

#include <array>
#include <functional>

namespace Platform {

// The input sounds' mixer: six voices, each playing one clip at its own gain, summed, scaled
// by the master gain and held under -1 dBFS by a peak limiter. It belongs to one thread, the
// one that starts voices and pulls periods (the input-sound player's); nothing here locks.
class VoiceMixer {
public:
    static constexpr int voiceCount = 6;
    // -1 dBFS.
    static constexpr float ceiling = 0.8912509f;
    // How fast the limiter lets go after a peak (per sample, towards unity gain).
    static constexpr float releasePerSample = 0.9995f;

    // Starts `clip` on `voice` at `gain`, cutting off whatever that voice still played.
    void start(int voice, const PcmClip& clip, float gain);
    void stopAll();
    void setMasterGain(float gain) { masterGain_ = gain; }
    float masterGain() const { return masterGain_; }
    // True while a voice still has samples to play.
    bool isSounding() const;

    // Mixes the next `frames` samples into `out`. A voice whose first sample is in this
    // period is reported to `firstSampleLeft` (for logs and latency stamps), in the order the
    // voices were started.
    void render(float* out, int frames);
    std::function<void(const QString& name)> firstSampleLeft;
    // Called as a period starts, before anything is mixed: the owner starts the voices that
    // were asked for since the last period.
    std::function<void()> aboutToRender;

    // The limiter as a pure step: the sample after limiting, `gain` carried from sample to
    // sample (1 when nothing was loud).
    static float limit(float sample, float& gain);

private:
    struct Voice {
        PcmClip clip;
        size_t position = 0;
        float gain = 1;
        bool active = false;
        quint64 started = 0;
    };
    std::array<Voice, voiceCount> voices_;
    quint64 starts_ = 0;
    float masterGain_ = 0.4f;
    float limiterGain_ = 1;
};

} // namespace Platform
