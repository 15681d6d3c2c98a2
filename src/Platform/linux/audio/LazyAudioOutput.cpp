#include "Platform/linux/audio/LazyAudioOutput.h"

#include "Platform/linux/audio/AudioReport.h"
#include "Platform/linux/modules/OwnModules.h"

namespace Platform::linux_backend {

LazyAudioOutput::LazyAudioOutput() = default;
LazyAudioOutput::~LazyAudioOutput() = default;

AudioOutput* LazyAudioOutput::output() const
{
    std::call_once(made_, [this] {
        using Make = AudioOutput* (*)(void (*)(const QString&));
        if (const auto make =
                reinterpret_cast<Make>(OwnModules::resolve("sound", "tolvaneMakeAudioOutput")))
            output_.reset(make(&reportAudio));
        else
            reportAudio(QStringLiteral("the sound module is missing; nothing is played"));
    });
    return output_.get();
}

void LazyAudioOutput::play(const PcmClip& clip)
{
    if (clip.isEmpty())
        return;
    if (auto* out = output())
        out->play(clip);
}

int LazyAudioOutput::activeVoices() const
{
    // Nothing has sounded before the first play made the output.
    return output_ ? output_->activeVoices() : 0;
}

std::unique_ptr<AudioOutput::Stream> LazyAudioOutput::openStream(VoiceMixer& mixer)
{
    auto* out = output();
    return out ? out->openStream(mixer) : nullptr;
}

bool LazyAudioOutput::hasOutputDevice() const
{
    auto* out = output();
    return out && out->hasOutputDevice();
}

void LazyAudioOutput::watchOutputs(QObject* context, std::function<void()> changed)
{
    if (auto* out = output())
        out->watchOutputs(context, std::move(changed));
}

} // namespace Platform::linux_backend
