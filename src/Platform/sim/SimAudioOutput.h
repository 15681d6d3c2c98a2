#pragma once

#include "Platform/AudioOutput.h"

#include <QList>
#include <QStringList>

namespace Platform::sim {

// A null sink that records every clip it is asked to play, for tests. With `logsPlays` (the
// "TOLVANE_AUDIO=null" runs) it also logs "played <name>" under "audio".
class RecordingAudioOutput final : public AudioOutput {
public:
    explicit RecordingAudioOutput(bool logsPlays = false) : logsPlays_(logsPlays) {}

    void play(const PcmClip& clip) override;
    int activeVoices() const override { return 0; }

    QList<PcmClip> clips;
    QStringList played() const;

private:
    bool logsPlays_;
};

} // namespace Platform::sim
