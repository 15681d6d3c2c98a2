#include "Platform/linux/audio/QtAudioSinkOutput.h"

#include "Platform/linux/audio/AudioReport.h"
#include "Platform/linux/audio/PulseAudioStream.h"

#include <QAudioSink>
#include <QMediaDevices>

#include <algorithm>
#include <cstring>

namespace Platform::linux_backend {

namespace {

// 44.1 kHz mono float where the device takes it, else 16-bit.
QAudioFormat outputFormat(const QAudioDevice& device)
{
    QAudioFormat format;
    format.setSampleRate(AudioOutput::sampleRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Float);
    if (!device.isFormatSupported(format))
        format.setSampleFormat(QAudioFormat::Int16);
    return format;
}

// Fills a sink's read of `maxSize` bytes from `mix` (mono float), converting to 16-bit when
// the format asks for it.
template <typename Mix>
qint64 readMixed(const QAudioFormat& format, char* data, qint64 maxSize,
                 std::vector<float>& scratch, Mix&& mix)
{
    const int bytesPerSample = std::max(1, format.bytesPerSample());
    const qint64 frames = maxSize / bytesPerSample;
    if (frames <= 0)
        return 0;
    if (format.sampleFormat() == QAudioFormat::Float) {
        mix(reinterpret_cast<float*>(data), frames);
    } else {
        scratch.resize(static_cast<size_t>(frames));
        mix(scratch.data(), frames);
        auto* out = reinterpret_cast<qint16*>(data);
        for (qint64 i = 0; i < frames; ++i)
            out[i] = static_cast<qint16>(scratch[static_cast<size_t>(i)] * 32767.0f);
    }
    return frames * bytesPerSample;
}

} // namespace

AudioMixer::AudioMixer(QObject* parent) : QIODevice(parent)
{
    open(QIODevice::ReadOnly);
}

void AudioMixer::add(const PcmClip& clip)
{
    if (clip.isEmpty())
        return;
    voices_.push_back({clip.samples, 0});
}

qint64 AudioMixer::bytesAvailable() const
{
    // Silence is always available while the sink runs; it stops when the mixer goes idle.
    return 4096 + QIODevice::bytesAvailable();
}

void AudioMixer::mix(float* out, qint64 frames)
{
    std::fill(out, out + frames, 0.0f);
    for (auto& voice : voices_) {
        const auto& samples = *voice.samples;
        const size_t count = std::min(static_cast<size_t>(frames), samples.size() - voice.position);
        for (size_t i = 0; i < count; ++i)
            out[i] += samples[voice.position + i];
        voice.position += count;
    }
    for (qint64 i = 0; i < frames; ++i)
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
    const auto ended = std::remove_if(voices_.begin(), voices_.end(), [](const Voice& v) {
        return v.position >= v.samples->size();
    });
    const bool hadVoices = !voices_.empty();
    voices_.erase(ended, voices_.end());
    if (hadVoices && voices_.empty())
        emit becameIdle();
}

qint64 AudioMixer::readData(char* data, qint64 maxSize)
{
    return readMixed(format_, data, maxSize, scratch_,
                     [this](float* out, qint64 frames) { mix(out, frames); });
}

QtAudioSinkOutput::QtAudioSinkOutput(DeviceProvider device)
    : device_(device ? std::move(device) : [] { return QMediaDevices::defaultAudioOutput(); }),
      mixer_(new AudioMixer(this))
{
    // Stopped from the event loop, never from inside the sink's own pull.
    connect(mixer_, &AudioMixer::becameIdle, this, &QtAudioSinkOutput::stopIfIdle,
            Qt::QueuedConnection);
}

QtAudioSinkOutput::~QtAudioSinkOutput()
{
    if (sink_)
        sink_->stop();
}

void QtAudioSinkOutput::reportUnavailable(const QString& why)
{
    if (reported_)
        return;
    reported_ = true;
    reportAudio(why);
}

bool QtAudioSinkOutput::open()
{
    if (sink_)
        return true;
    const QAudioDevice device = device_();
    if (device.isNull()) {
        reportUnavailable(QStringLiteral("no audio output device; sounds are not played"));
        return false;
    }
    const QAudioFormat format = outputFormat(device);
    mixer_->setFormat(format);
    sink_ = new QAudioSink(device, format, this);
    sink_->start(mixer_);
    if (sink_->error() != QAudio::NoError) {
        delete sink_;
        reportUnavailable(QStringLiteral("the audio output could not be opened; sounds are "
                                         "not played"));
        return false;
    }
    return true;
}

void QtAudioSinkOutput::play(const PcmClip& clip)
{
    if (clip.isEmpty())
        return;
    if (!sink_ && mixer_->voiceCount() == 0 && !open())
        return;
    mixer_->add(clip);
}

std::unique_ptr<AudioOutput::Stream> QtAudioSinkOutput::openStream(VoiceMixer& mixer)
{
    const auto reportOnce = [this](const QString& why) {
        if (!streamReported_.exchange(true))
            reportAudio(why);
    };
    if (device_().isNull()) {
        reportOnce(QStringLiteral("no audio output device; input sounds are not played"));
        return nullptr;
    }
    QString why;
    auto stream = PulseAudioStream::open(mixer, why);
    if (!stream) {
        reportOnce(QStringLiteral("the audio output could not be opened (%1); input sounds are "
                                  "not played")
                       .arg(why));
        return nullptr;
    }
    return stream;
}

bool QtAudioSinkOutput::hasOutputDevice() const
{
    return !device_().isNull();
}

void QtAudioSinkOutput::watchOutputs(QObject* context, std::function<void()> changed)
{
    // The device list lives with this output on the main thread; the news goes to `context`,
    // once per context however often it asks.
    QMetaObject::invokeMethod(
        this, [this, context = QPointer<QObject>(context), changed = std::move(changed)]() mutable {
            if (!context || watchers_.contains(context.data()))
                return;
            watchers_.insert(context.data());
            if (!devices_)
                devices_ = new QMediaDevices(this);
            connect(devices_, &QMediaDevices::audioOutputsChanged, context, std::move(changed));
            connect(context, &QObject::destroyed, this,
                    [this, gone = context.data()] { watchers_.remove(gone); });
        });
}

void QtAudioSinkOutput::stopIfIdle()
{
    if (mixer_->voiceCount() > 0 || !sink_)
        return;
    sink_->stop();
    sink_->deleteLater();
    sink_ = nullptr;
}

} // namespace Platform::linux_backend
