#include "Platform/sim/SimAudioOutput.h"

#include "Platform/Log.h"
#include "Platform/Platform.h"

namespace Platform::sim {

void RecordingAudioOutput::play(const PcmClip& clip)
{
    clips.append(clip);
    if (logsPlays_)
        log().info(QStringLiteral("audio"), QStringLiteral("played ") + clip.name);
}

QStringList RecordingAudioOutput::played() const
{
    QStringList names;
    for (const auto& clip : clips)
        names << clip.name;
    return names;
}

} // namespace Platform::sim
