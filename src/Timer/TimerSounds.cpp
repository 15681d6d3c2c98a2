#include "Timer/TimerSounds.h"

#include "Platform/Platform.h"
#include "TimerKit/AlertSoundSynth.h"

#include <array>

namespace TimerSounds {

Platform::PcmClip clip(TimerKit::TimerAlertSound sound)
{
    static std::array<std::shared_ptr<const std::vector<float>>, 14> cache;
    auto& samples = cache.at(static_cast<size_t>(sound));
    if (!samples)
        samples = std::make_shared<const std::vector<float>>(
            TimerKit::AlertSoundSynth::synthesize(sound));
    return {TimerKit::TimerAlertSounds::rawValue(sound), samples};
}

void play(TimerKit::TimerAlertSound sound)
{
    Platform::audioOutput().play(clip(sound));
}

} // namespace TimerSounds
