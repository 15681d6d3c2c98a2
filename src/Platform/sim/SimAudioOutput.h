#pragma once

#include "Platform/AudioOutput.h"

#include <QList>
#include <QMutex>
#include <QPointer>
#include <QStringList>

#include <atomic>

namespace Platform::sim {

// A null sink that records every clip it is asked to play, for tests. With `logsPlays` (the
// "TOLVANE_AUDIO=null" runs) it also logs "played <name>" under "audio".
class RecordingAudioOutput final : public AudioOutput {
public:
    explicit RecordingAudioOutput(bool logsPlays = false);

    void play(const PcmClip& clip) override;
    int activeVoices() const override { return 0; }
    // A null stream. With `logsPlays` it pulls a period every period's time while open (so
    // the app's sounds leave the mixer as they would) and logs "played <name>" for each
    // sound whose first sample left; tests pull by hand through `pull`. A stream may outlive
    // the output that opened it (the player's thread closes it later).
    std::unique_ptr<Stream> openStream(VoiceMixer& mixer) override;
    bool hasOutputDevice() const override { return hasDevice.load(); }
    void watchOutputs(QObject* context, std::function<void()> changed) override;

    // Pulls `periods` periods from the open stream's mixer, on the caller's thread (tests call
    // it on the stream's own thread); false when no stream is open.
    bool pull(int periods = 1);
    // Tells the watchers that the outputs changed, as a device coming or going would.
    void changeOutputs();
    // Refuses to open streams, as a machine without an output device does.
    std::atomic<bool> hasDevice{true};
    // Pulls periods in real time while open (the "TOLVANE_AUDIO=null" runs, benchmarks).
    std::atomic<bool> pullsOnItsOwn{false};
    // Tells `streamed`, on the pulling thread, of each sound whose first sample left
    // (benchmarks stamp it); set it before any stream opens.
    void setOnStreamed(std::function<void(const QString& name)> streamed);

    QList<PcmClip> clips;
    QStringList played() const;
    // The names of the sounds whose first sample left an open stream, in order.
    QStringList streamed() const;
    int openStreams() const;
    int streamsOpened() const;

private:
    class NullStream;
    struct Shared;

    bool logsPlays_;
    std::shared_ptr<Shared> shared_;
    QList<QPair<QPointer<QObject>, std::function<void()>>> watchers_;
};

} // namespace Platform::sim
