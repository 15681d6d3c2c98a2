#pragma once

#include "Platform/AudioOutput.h"

#include <memory>
#include <mutex>

namespace Platform::linux_backend {

// The app's sound output, made at the first call from the "sound" module (OwnModules), so a
// launch loads none of the sound libraries. Without the module nothing plays and that is logged
// once (category "audio"), as for a missing output device.
class LazyAudioOutput final : public AudioOutput {
public:
    LazyAudioOutput();
    ~LazyAudioOutput() override;

    void play(const PcmClip& clip) override;
    int activeVoices() const override;
    std::unique_ptr<Stream> openStream(VoiceMixer& mixer) override;
    bool hasOutputDevice() const override;
    void watchOutputs(QObject* context, std::function<void()> changed) override;

private:
    // The output the module made, none without it; streams may be opened on other threads.
    AudioOutput* output() const;

    mutable std::once_flag made_;
    mutable std::unique_ptr<AudioOutput> output_;
};

} // namespace Platform::linux_backend
