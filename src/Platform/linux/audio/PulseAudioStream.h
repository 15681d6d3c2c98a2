#pragma once

#include "Platform/AudioOutput.h"

#include <QString>

#include <memory>
#include <vector>

class QSocketNotifier;
struct pa_context;
struct pa_stream;
struct pa_threaded_mainloop;

namespace Platform::linux_backend {

// A playback stream on the sound server's default output, fed from the thread that opened it.
// The server asks for more on libpulse's own thread; that only wakes the opening thread, which
// mixes what was asked for and writes it, so the caller's mixer stays with its one thread and
// a new sound is at most `streamBufferedPeriods` periods from the speaker. Qt's sink is not used
// for this: with a buffer this small it stops asking for data and plays silence.
class PulseAudioStream final : public AudioOutput::Stream {
public:
    // None when there is no sound server or it refuses the stream; `why` then says which.
    static std::unique_ptr<PulseAudioStream> open(VoiceMixer& mixer, QString& why);
    ~PulseAudioStream() override;

    PulseAudioStream(const PulseAudioStream&) = delete;
    PulseAudioStream& operator=(const PulseAudioStream&) = delete;

private:
    explicit PulseAudioStream(VoiceMixer& mixer);
    bool connect(QString& why);
    // Mixes and writes everything the server has room for.
    void feed();

    VoiceMixer& mixer_;
    pa_threaded_mainloop* loop_ = nullptr;
    pa_context* context_ = nullptr;
    pa_stream* stream_ = nullptr;
    // Written by the server's requests, read by the opening thread's event loop.
    int wake_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::vector<float> scratch_;
};

} // namespace Platform::linux_backend
