#include "Platform/linux/audio/PulseAudioStream.h"

#include "Platform/VoiceMixer.h"

#include <QSocketNotifier>

#include <pulse/context.h>
#include <pulse/error.h>
#include <pulse/stream.h>
#include <pulse/thread-mainloop.h>

#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>

namespace Platform::linux_backend {

namespace {

constexpr size_t periodBytes = AudioOutput::streamPeriodFrames * sizeof(float);

bool settled(pa_context_state_t state)
{
    return state == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(state);
}

bool settled(pa_stream_state_t state)
{
    return state == PA_STREAM_READY || !PA_STREAM_IS_GOOD(state);
}

void signalLoop(void* loop)
{
    pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(loop), 0);
}

} // namespace

PulseAudioStream::PulseAudioStream(VoiceMixer& mixer) : mixer_(mixer)
{
    // The server asks for a period at a time but may ask for the whole buffer at once.
    scratch_.reserve(static_cast<size_t>(AudioOutput::streamPeriodFrames) *
                     AudioOutput::streamBufferedPeriods * 4);
}

std::unique_ptr<PulseAudioStream> PulseAudioStream::open(VoiceMixer& mixer, QString& why)
{
    std::unique_ptr<PulseAudioStream> stream(new PulseAudioStream(mixer));
    if (!stream->connect(why))
        return nullptr;
    return stream;
}

bool PulseAudioStream::connect(QString& why)
{
    wake_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    loop_ = pa_threaded_mainloop_new();
    if (wake_ < 0 || !loop_) {
        why = QStringLiteral("no resources for an audio stream");
        return false;
    }
    context_ = pa_context_new(pa_threaded_mainloop_get_api(loop_), "Tolvane");
    if (!context_) {
        why = QStringLiteral("no resources for an audio stream");
        return false;
    }
    pa_context_set_state_callback(
        context_, [](pa_context*, void* loop) { signalLoop(loop); }, loop_);
    if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOFLAGS, nullptr) < 0 ||
        pa_threaded_mainloop_start(loop_) < 0) {
        why = QStringLiteral("no sound server (%1)")
                  .arg(QString::fromUtf8(pa_strerror(pa_context_errno(context_))));
        return false;
    }

    pa_threaded_mainloop_lock(loop_);
    while (!settled(pa_context_get_state(context_)))
        pa_threaded_mainloop_wait(loop_);
    if (pa_context_get_state(context_) != PA_CONTEXT_READY) {
        why = QStringLiteral("no sound server (%1)")
                  .arg(QString::fromUtf8(pa_strerror(pa_context_errno(context_))));
        pa_threaded_mainloop_unlock(loop_);
        return false;
    }

    const pa_sample_spec spec{PA_SAMPLE_FLOAT32NE, AudioOutput::sampleRate, 1};
    stream_ = pa_stream_new(context_, "Input sounds", &spec, nullptr);
    if (!stream_) {
        why = QStringLiteral("the sound server refused a stream (%1)")
                  .arg(QString::fromUtf8(pa_strerror(pa_context_errno(context_))));
        pa_threaded_mainloop_unlock(loop_);
        return false;
    }
    pa_stream_set_state_callback(
        stream_, [](pa_stream*, void* loop) { signalLoop(loop); }, loop_);
    pa_stream_set_write_callback(
        stream_,
        [](pa_stream*, size_t, void* self) {
            eventfd_write(static_cast<PulseAudioStream*>(self)->wake_, 1);
        },
        this);
    // The whole latency is the few periods asked for: the server starts the stream once they
    // are written and asks again for every period played.
    pa_buffer_attr attributes;
    attributes.maxlength = static_cast<uint32_t>(-1);
    attributes.tlength = static_cast<uint32_t>(periodBytes * AudioOutput::streamBufferedPeriods);
    attributes.prebuf = static_cast<uint32_t>(-1);
    attributes.minreq = static_cast<uint32_t>(periodBytes);
    attributes.fragsize = static_cast<uint32_t>(-1);
    if (pa_stream_connect_playback(stream_, nullptr, &attributes, PA_STREAM_ADJUST_LATENCY, nullptr,
                                   nullptr) < 0) {
        why = QStringLiteral("the sound server refused a stream (%1)")
                  .arg(QString::fromUtf8(pa_strerror(pa_context_errno(context_))));
        pa_threaded_mainloop_unlock(loop_);
        return false;
    }
    while (!settled(pa_stream_get_state(stream_)))
        pa_threaded_mainloop_wait(loop_);
    const bool ready = pa_stream_get_state(stream_) == PA_STREAM_READY;
    if (!ready)
        why = QStringLiteral("the sound server refused a stream (%1)")
                  .arg(QString::fromUtf8(pa_strerror(pa_context_errno(context_))));
    pa_threaded_mainloop_unlock(loop_);
    if (!ready)
        return false;

    notifier_ = std::make_unique<QSocketNotifier>(wake_, QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(),
                     [this] { feed(); });
    // The server's first request is already counted: the notifier takes it on the next turn
    // of the loop, after the sound that opened the stream has started.
    return true;
}

void PulseAudioStream::feed()
{
    eventfd_t requests = 0;
    eventfd_read(wake_, &requests);
    for (;;) {
        pa_threaded_mainloop_lock(loop_);
        const size_t writable = pa_stream_writable_size(stream_);
        pa_threaded_mainloop_unlock(loop_);
        // A stream the server dropped says -1; it stays quiet until the owner closes it.
        if (writable == static_cast<size_t>(-1) || writable < sizeof(float))
            return;
        const size_t frames = std::min(writable / sizeof(float), scratch_.capacity());
        scratch_.resize(frames);
        // Mixed outside the lock: the mixer's owner runs what was posted to it first.
        for (size_t done = 0; done < frames;) {
            const size_t chunk =
                std::min(frames - done, static_cast<size_t>(AudioOutput::streamPeriodFrames));
            mixer_.render(scratch_.data() + done, static_cast<int>(chunk));
            done += chunk;
        }
        pa_threaded_mainloop_lock(loop_);
        const int written = pa_stream_write(stream_, scratch_.data(), frames * sizeof(float),
                                            nullptr, 0, PA_SEEK_RELATIVE);
        pa_threaded_mainloop_unlock(loop_);
        if (written < 0)
            return;
    }
}

PulseAudioStream::~PulseAudioStream()
{
    notifier_.reset();
    if (loop_) {
        pa_threaded_mainloop_lock(loop_);
        if (stream_) {
            pa_stream_set_write_callback(stream_, nullptr, nullptr);
            pa_stream_set_state_callback(stream_, nullptr, nullptr);
            pa_stream_disconnect(stream_);
            pa_stream_unref(stream_);
        }
        if (context_) {
            pa_context_set_state_callback(context_, nullptr, nullptr);
            pa_context_disconnect(context_);
            pa_context_unref(context_);
        }
        pa_threaded_mainloop_unlock(loop_);
        pa_threaded_mainloop_stop(loop_);
        pa_threaded_mainloop_free(loop_);
    }
    if (wake_ >= 0)
        ::close(wake_);
}

} // namespace Platform::linux_backend
