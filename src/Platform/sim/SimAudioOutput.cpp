#include "Platform/sim/SimAudioOutput.h"

#include "Platform/Log.h"
#include "Platform/Platform.h"
#include "Platform/VoiceMixer.h"

#include <QMetaObject>
#include <QPointer>
#include <QTimer>

#include <vector>

namespace Platform::sim {

void RecordingAudioOutput::play(const PcmClip& clip)
{
    clips.append(clip);
    if (logsPlays_)
        log().info(QStringLiteral("audio"), QStringLiteral("played ") + clip.name);
}

class RecordingAudioOutput::NullStream final : public AudioOutput::Stream {
public:
    NullStream(RecordingAudioOutput& owner, VoiceMixer& mixer, bool pullsOnItsOwn)
        : owner_(owner), mixer_(mixer)
    {
        mixer_.firstSampleLeft = [this](const QString& name) { owner_.streamedOne(name); };
        if (pullsOnItsOwn) {
            log().info(QStringLiteral("audio"), QStringLiteral("stream opened"));
            timer_ = std::make_unique<QTimer>();
            timer_->setTimerType(Qt::PreciseTimer);
            timer_->setInterval(streamPeriodFrames * 1000 / AudioOutput::sampleRate);
            QObject::connect(timer_.get(), &QTimer::timeout, [this] { pull(1); });
            timer_->start();
        }
    }
    ~NullStream() override
    {
        mixer_.firstSampleLeft = nullptr;
        if (timer_)
            log().info(QStringLiteral("audio"), QStringLiteral("stream closed"));
    }
    void pull(int periods)
    {
        for (int i = 0; i < periods; ++i)
            mixer_.render(period_.data(), streamPeriodFrames);
    }

private:
    RecordingAudioOutput& owner_;
    VoiceMixer& mixer_;
    std::unique_ptr<QTimer> timer_;
    std::vector<float> period_ = std::vector<float>(streamPeriodFrames);
};

namespace {
// Lets the owner forget its stream when the stream goes.
class Tracked final : public AudioOutput::Stream {
public:
    Tracked(std::unique_ptr<AudioOutput::Stream> inner, std::function<void()> closed)
        : inner_(std::move(inner)), closed_(std::move(closed))
    {}
    ~Tracked() override
    {
        inner_.reset();
        closed_();
    }

private:
    std::unique_ptr<AudioOutput::Stream> inner_;
    std::function<void()> closed_;
};
} // namespace

std::unique_ptr<AudioOutput::Stream> RecordingAudioOutput::openStream(VoiceMixer& mixer)
{
    if (!hasDevice.load())
        return nullptr;
    auto inner = std::make_unique<NullStream>(*this, mixer, logsPlays_);
    {
        QMutexLocker locker(&lock_);
        openMixer_ = &mixer;
    }
    ++openStreams_;
    ++streamsOpened_;
    return std::make_unique<Tracked>(std::move(inner), [this] {
        QMutexLocker locker(&lock_);
        openMixer_ = nullptr;
        --openStreams_;
    });
}

bool RecordingAudioOutput::pull(int periods)
{
    VoiceMixer* mixer = nullptr;
    {
        QMutexLocker locker(&lock_);
        mixer = openMixer_;
    }
    if (!mixer)
        return false;
    std::vector<float> period(static_cast<size_t>(streamPeriodFrames));
    for (int i = 0; i < periods; ++i)
        mixer->render(period.data(), streamPeriodFrames);
    return true;
}

void RecordingAudioOutput::watchOutputs(QObject* context, std::function<void()> changed)
{
    for (auto& watcher : watchers_) {
        if (watcher.first == context) {
            watcher.second = std::move(changed);
            return;
        }
    }
    watchers_.append({context, std::move(changed)});
}

void RecordingAudioOutput::changeOutputs()
{
    for (const auto& [context, changed] : watchers_) {
        if (context)
            QMetaObject::invokeMethod(context, changed, Qt::QueuedConnection);
    }
}

void RecordingAudioOutput::streamedOne(const QString& name)
{
    {
        QMutexLocker locker(&lock_);
        streamed_ << name;
    }
    if (logsPlays_)
        log().info(QStringLiteral("audio"), QStringLiteral("played ") + name);
}

QStringList RecordingAudioOutput::streamed() const
{
    QMutexLocker locker(&lock_);
    return streamed_;
}

QStringList RecordingAudioOutput::played() const
{
    QStringList names;
    for (const auto& clip : clips)
        names << clip.name;
    return names;
}

} // namespace Platform::sim
