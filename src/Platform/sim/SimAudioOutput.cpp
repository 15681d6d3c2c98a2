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

// What the output's streams share with it, so a stream closed after the output went is safe.
struct RecordingAudioOutput::Shared {
    bool logsPlays = false;
    mutable QMutex lock;
    QStringList streamed;
    VoiceMixer* openMixer = nullptr;
    int openStreams = 0;
    int streamsOpened = 0;
    std::function<void(const QString&)> onStreamed;

    void streamedOne(const QString& name)
    {
        {
            QMutexLocker locker(&lock);
            streamed << name;
        }
        if (onStreamed)
            onStreamed(name);
        if (logsPlays)
            log().info(QStringLiteral("audio"), QStringLiteral("played ") + name);
    }
};

class RecordingAudioOutput::NullStream final : public AudioOutput::Stream {
public:
    NullStream(std::shared_ptr<Shared> shared, VoiceMixer& mixer, bool pullsOnItsOwn)
        : shared_(std::move(shared)), mixer_(mixer), pulls_(pullsOnItsOwn)
    {
        mixer_.firstSampleLeft = [s = shared_](const QString& name) { s->streamedOne(name); };
        {
            QMutexLocker locker(&shared_->lock);
            shared_->openMixer = &mixer_;
            ++shared_->openStreams;
            ++shared_->streamsOpened;
        }
        if (pullsOnItsOwn) {
            if (shared_->logsPlays)
                log().info(QStringLiteral("audio"), QStringLiteral("stream opened"));
            timer_ = std::make_unique<QTimer>();
            timer_->setTimerType(Qt::PreciseTimer);
            timer_->setInterval(streamPeriodFrames * 1000 / AudioOutput::sampleRate);
            QObject::connect(timer_.get(), &QTimer::timeout,
                             [this] { mixer_.render(period_.data(), streamPeriodFrames); });
            timer_->start();
        }
    }
    ~NullStream() override
    {
        timer_.reset();
        mixer_.firstSampleLeft = nullptr;
        {
            QMutexLocker locker(&shared_->lock);
            shared_->openMixer = nullptr;
            --shared_->openStreams;
        }
        if (pulls_ && shared_->logsPlays)
            log().info(QStringLiteral("audio"), QStringLiteral("stream closed"));
    }

private:
    std::shared_ptr<Shared> shared_;
    VoiceMixer& mixer_;
    std::unique_ptr<QTimer> timer_;
    bool pulls_;
    std::vector<float> period_ = std::vector<float>(streamPeriodFrames);
};

RecordingAudioOutput::RecordingAudioOutput(bool logsPlays)
    : pullsOnItsOwn(logsPlays), logsPlays_(logsPlays), shared_(std::make_shared<Shared>())
{
    shared_->logsPlays = logsPlays;
}

std::unique_ptr<AudioOutput::Stream> RecordingAudioOutput::openStream(VoiceMixer& mixer)
{
    if (!hasDevice.load())
        return nullptr;
    return std::make_unique<NullStream>(shared_, mixer, pullsOnItsOwn.load());
}

bool RecordingAudioOutput::pull(int periods)
{
    VoiceMixer* mixer = nullptr;
    {
        QMutexLocker locker(&shared_->lock);
        mixer = shared_->openMixer;
    }
    if (!mixer)
        return false;
    std::vector<float> period(static_cast<size_t>(streamPeriodFrames));
    for (int i = 0; i < periods; ++i)
        mixer->render(period.data(), streamPeriodFrames);
    return true;
}

void RecordingAudioOutput::setOnStreamed(std::function<void(const QString&)> streamed)
{
    shared_->onStreamed = std::move(streamed);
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

QStringList RecordingAudioOutput::streamed() const
{
    QMutexLocker locker(&shared_->lock);
    return shared_->streamed;
}

int RecordingAudioOutput::openStreams() const
{
    QMutexLocker locker(&shared_->lock);
    return shared_->openStreams;
}

int RecordingAudioOutput::streamsOpened() const
{
    QMutexLocker locker(&shared_->lock);
    return shared_->streamsOpened;
}

QStringList RecordingAudioOutput::played() const
{
    QStringList names;
    for (const auto& clip : clips)
        names << clip.name;
    return names;
}

} // namespace Platform::sim
