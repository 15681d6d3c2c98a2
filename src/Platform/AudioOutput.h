#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QObject;

namespace Platform {

class VoiceMixer;

// A short sound as Tolvane plays it: mono 32-bit float samples in -1 … 1 at
// `AudioOutput::sampleRate`, under a name that identifies it (in logs and recordings). The
// samples are shared, so a clip is cheap to copy and to keep in a cache.
struct PcmClip {
    QString name;
    std::shared_ptr<const std::vector<float>> samples;

    bool isEmpty() const { return !samples || samples->empty(); }
    double seconds() const;
};

// The app's one sound output: named PCM clips mixed into one mono stream, so several sounds
// may overlap. The Linux backend opens the system's default output at the first play and
// stops it again once nothing is left to play; without an output device nothing plays, the
// backend logs that once (category "audio") and a play still returns at once. Owned by the
// platform registry; main thread only.
class AudioOutput {
public:
    static constexpr int sampleRate = 44100;

    virtual ~AudioOutput() = default;
    // Starts the clip now, mixed over whatever still plays; returns at once and never fails.
    // An empty clip plays nothing.
    virtual void play(const PcmClip& clip) = 0;
    // How many clips are still sounding (the simulation has none).
    virtual int activeVoices() const = 0;

    // A stream that pulls a caller's own mixer, for sounds that must start within a few
    // milliseconds (input sounds): 44.1 kHz mono float in periods of `streamPeriodFrames`, at
    // most `streamBufferedPeriods` of them buffered. It pulls on the thread that opened it
    // (which runs an event loop) until it is destroyed. None when there is no output device
    // (logged once) or it cannot be opened.
    static constexpr int streamPeriodFrames = 256;
    static constexpr int streamBufferedPeriods = 3;
    class Stream {
    public:
        virtual ~Stream() = default;
    };
    virtual std::unique_ptr<Stream> openStream(VoiceMixer& mixer) = 0;
    // Whether the system has an output to play to now (settings pages say when it has none).
    virtual bool hasOutputDevice() const = 0;
    // Calls `changed` in `context`'s thread whenever the system's outputs change (a device
    // came or went, the default moved).
    virtual void watchOutputs(QObject* context, std::function<void()> changed) = 0;
};

} // namespace Platform
