#include "InputSounds/InputSoundPlayer.h"

#include "InputSoundsKit/InputSoundSynthesis.h"
#include "Platform/AudioOutput.h"
#include "Platform/Clock.h"
#include "Platform/Log.h"
#include "Platform/Platform.h"
#include "Platform/VoiceMixer.h"

#include <QMetaObject>
#include <QSet>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <optional>
#include <random>

using Sound = InputSoundRules::Sound;

class InputSoundPlayer::Engine final : public QObject {
public:
    Engine() : idle_(new QTimer(this))
    {
        idle_->setSingleShot(true);
        idle_->setInterval(idlePauseMilliseconds);
        connect(idle_, &QTimer::timeout, this, &Engine::pause);
    }

    void prepare()
    {
        if (prepared_)
            return;
        prepared_ = true;
        const auto set = InputSoundSynthesis::originalSet(InputSoundLibrary::sampleRate);
        buffers_[Sound::key] = set.key;
        buffers_[Sound::wideKey] = set.wideKey;
        buffers_[Sound::click] = set.click;
        library_ = InputSoundLibrary::make();
        limiterInstalled_ = true;
    }

    // Presses are thinned by when they happened where the display stamped them: under load a
    // burst of presses typed well apart can reach this thread together, and each still sounds.
    // Only a press without a stamp falls back to when it is handled.
    bool tooSoon(qint64 now, quint32 eventTime) const
    {
        if (eventTime != 0 && lastEventTime_ != 0) {
            // The display's clock wraps every 49 days; the difference does not care.
            const auto gap = static_cast<qint32>(eventTime - lastEventTime_);
            return gap >= 0 && gap < thinningMilliseconds;
        }
        return lastPlayed_ && now - *lastPlayed_ < thinningMilliseconds;
    }

    void playNow(Sound sound, KeyboardSoundStyle keyboard, MouseSoundStyle mouse, bool guarded,
                 quint32 eventTime = 0)
    {
        prepare();
        const qint64 now = Platform::clock().monotonicMilliseconds();
        if (guarded && tooSoon(now, eventTime))
            return;
        lastPlayed_ = now;
        lastEventTime_ = eventTime;
        // The set is chosen before the stream opens, so a sound that cannot play never leaves
        // the stream open.
        const auto chosen = variants(sound, keyboard, mouse);
        if (!chosen || chosen->buffers->empty())
            return;
        if (!stream_ && !open())
            return;

        const auto& buffers = *chosen->buffers;
        const QString memory = chosen->styleKey + QString::number(static_cast<int>(sound));
        int index =
            std::uniform_int_distribution<int>(0, static_cast<int>(buffers.size()) - 1)(random_);
        if (buffers.size() > 1 && !chosen->styleKey.endsWith(QLatin1String(".original")) &&
            lastVariant_.value(memory, -1) == index)
            index = (index + 1) % static_cast<int>(buffers.size());
        lastVariant_[memory] = index;

        const int voice = next_;
        next_ = (next_ + 1) % voiceCount;
        const bool original = chosen->styleKey.endsWith(QLatin1String(".original"));
        const float gain =
            original ? 1.0f : std::uniform_real_distribution<float>(0.82f, 1.0f)(random_);
        const QString name = chosen->styleKey + QLatin1Char(' ') + chosen->word;
        mixer_.start(voice, Platform::PcmClip{name, buffers[static_cast<size_t>(index)]}, gain);

        playCounts_[sound] += 1;
        lastStyle_ = chosen->styleKey;
        starts_.append({voice, name, gain, index});
        if (starts_.size() > 256)
            starts_.removeFirst();
        idle_->start();
    }

    void setVolume(float volume)
    {
        if (!std::isfinite(volume))
            volume = 0.5f;
        mixer_.setMasterGain(0.8f * std::clamp(volume, 0.0f, 1.0f));
    }

    void schedule(int delayMilliseconds, std::function<void()> work)
    {
        auto* timer = new QTimer(this);
        timer->setSingleShot(true);
        timer->setTimerType(Qt::PreciseTimer);
        pending_.push_back({timer, std::move(work)});
        connect(timer, &QTimer::timeout, this, [this, timer] { runPending(timer); });
        timer->start(delayMilliseconds);
    }

    void flushPending()
    {
        while (!pending_.empty())
            runPending(pending_.front().first);
    }

    void pause()
    {
        idle_->stop();
        mixer_.stopAll();
        stream_.reset();
    }

    void outputsChanged()
    {
        // The old stream may point at a device that went; the next sound opens the new one.
        mixer_.stopAll();
        stream_.reset();
        noDevice_ = false;
    }

    KeyboardSoundStyle keyboardStyle = KeyboardSoundStyle::original;
    MouseSoundStyle mouseStyle = MouseSoundStyle::original;
    QMap<Sound, int> playCounts_;
    QString lastStyle_;
    QList<Start> starts_;
    bool limiterInstalled_ = false;
    Platform::VoiceMixer mixer_;
    std::unique_ptr<Platform::AudioOutput::Stream> stream_;
    QTimer* idle_;
    QMap<Sound, std::vector<Samples>> buffers_;
    InputSoundLibrary::Library library_;

    struct Chosen {
        QString styleKey;
        QString word;
        const std::vector<Samples>* buffers;
    };

    void reset()
    {
        flushPending();
        pause();
        noDevice_ = false;
        lastPlayed_.reset();
        lastEventTime_ = 0;
    }

private:
    bool open()
    {
        if (noDevice_)
            return false;
        auto& output = Platform::audioOutput();
        // Watching again is cheap: the output keeps one watch per context.
        output.watchOutputs(this, [this] { outputsChanged(); });
        stream_ = output.openStream(mixer_);
        // Without a device every sound is dropped until the device list changes.
        noDevice_ = !stream_;
        return stream_ != nullptr;
    }

    std::optional<Chosen> original(Sound sound)
    {
        const bool click = sound == Sound::click;
        const Sound set = sound == Sound::returnKey ? Sound::wideKey : sound;
        const auto it = buffers_.constFind(set);
        if (it == buffers_.constEnd())
            return std::nullopt;
        return Chosen{click ? QStringLiteral("mouse.original")
                            : QStringLiteral("keyboard.original"),
                      InputSoundRules::word(set), &it.value()};
    }

    std::optional<Chosen> variants(Sound sound, KeyboardSoundStyle keyboard, MouseSoundStyle mouse)
    {
        QString styleKey;
        QStringList words;
        if (sound == Sound::click) {
            if (mouse == MouseSoundStyle::original)
                return original(sound);
            styleKey = QStringLiteral("mouse.") + InputSoundNames::rawValue(mouse);
            words << QStringLiteral("click");
        } else {
            if (keyboard == KeyboardSoundStyle::original)
                return original(sound);
            styleKey = QStringLiteral("keyboard.") + InputSoundNames::rawValue(keyboard);
            words << InputSoundRules::word(sound);
            if (sound == Sound::returnKey)
                words << QStringLiteral("wide");
        }
        for (const QString& word : words) {
            const auto it = library_.constFind(styleKey + QLatin1Char('.') + word);
            if (it != library_.constEnd() && !it->empty())
                return Chosen{styleKey, word, &it.value()};
        }
        // A set that did not load (its clips are missing) plays its device's Original sounds.
        if (!reportedMissing_.contains(styleKey)) {
            reportedMissing_.insert(styleKey);
            Platform::log().info(QStringLiteral("inputsounds"),
                                 styleKey + QStringLiteral(" has no sounds; playing Original"));
        }
        return original(sound);
    }

    void runPending(QTimer* timer)
    {
        const auto it = std::find_if(pending_.begin(), pending_.end(),
                                     [timer](const auto& p) { return p.first == timer; });
        if (it == pending_.end())
            return;
        auto work = std::move(it->second);
        pending_.erase(it);
        timer->deleteLater();
        work();
    }

    bool prepared_ = false;
    int next_ = 0;
    QHash<QString, int> lastVariant_;
    std::optional<qint64> lastPlayed_;
    quint32 lastEventTime_ = 0;
    bool noDevice_ = false;
    QSet<QString> reportedMissing_;
    std::vector<std::pair<QTimer*, std::function<void()>>> pending_;
    std::mt19937 random_{std::random_device{}()};
};

InputSoundPlayer& InputSoundPlayer::shared()
{
    static auto* player = new InputSoundPlayer;
    return *player;
}

InputSoundPlayer::InputSoundPlayer() : thread_(std::make_unique<QThread>())
{
    thread_->setObjectName(QStringLiteral("com.tolvane.inputsounds"));
    engine_ = new Engine;
    engine_->moveToThread(thread_.get());
    QObject::connect(thread_.get(), &QThread::finished, engine_, &QObject::deleteLater);
    thread_->start(QThread::TimeCriticalPriority);
}

InputSoundPlayer::~InputSoundPlayer()
{
    thread_->quit();
    thread_->wait();
}

QThread& InputSoundPlayer::thread() const
{
    return *thread_;
}

namespace {
template <typename F> void post(QObject* engine, F&& work)
{
    QMetaObject::invokeMethod(engine, std::forward<F>(work), Qt::QueuedConnection);
}
template <typename F> auto wait(QObject* engine, F&& work)
{
    decltype(work()) result{};
    QMetaObject::invokeMethod(
        engine, [&] { result = work(); }, Qt::BlockingQueuedConnection);
    return result;
}

// The typing sample of a keyboard preview: sound and delay.
constexpr struct {
    Sound sound;
    int delay;
} keyboardPreview[] = {{Sound::key, 0},       {Sound::key, 120},      {Sound::key, 230},
                       {Sound::wideKey, 370}, {Sound::key, 500},      {Sound::key, 610},
                       {Sound::key, 730},     {Sound::returnKey, 900}};
constexpr int mousePreview[] = {0, 450, 600};
} // namespace

void InputSoundPlayer::preload()
{
    post(engine_, [e = engine_] { e->prepare(); });
}

void InputSoundPlayer::play(Sound sound, quint32 eventTime)
{
    post(engine_, [e = engine_, sound, eventTime] {
        e->playNow(sound, e->keyboardStyle, e->mouseStyle, true, eventTime);
    });
}

void InputSoundPlayer::setStyles(KeyboardSoundStyle keyboard, MouseSoundStyle mouse)
{
    post(engine_, [e = engine_, keyboard, mouse] {
        e->keyboardStyle = keyboard;
        e->mouseStyle = mouse;
    });
}

void InputSoundPlayer::setVolume(float volume)
{
    post(engine_, [e = engine_, volume] { e->setVolume(volume); });
}

void InputSoundPlayer::preview(KeyboardSoundStyle style)
{
    post(engine_, [e = engine_, style] {
        for (const auto& step : keyboardPreview)
            e->schedule(step.delay, [e, style, sound = step.sound] {
                e->playNow(sound, style, e->mouseStyle, false);
            });
    });
}

void InputSoundPlayer::preview(MouseSoundStyle style)
{
    post(engine_, [e = engine_, style] {
        for (const int delay : mousePreview)
            e->schedule(delay,
                        [e, style] { e->playNow(Sound::click, e->keyboardStyle, style, false); });
    });
}

void InputSoundPlayer::resetCountsForTesting()
{
    wait(engine_, [e = engine_] {
        e->playCounts_.clear();
        e->lastStyle_.clear();
        e->starts_.clear();
        return true;
    });
}

bool InputSoundPlayer::hasLimiterForTesting()
{
    return wait(engine_, [e = engine_] {
        e->prepare();
        return e->limiterInstalled_;
    });
}

bool InputSoundPlayer::isEngineRunning()
{
    return wait(engine_, [e = engine_] { return e->stream_ != nullptr; });
}

QMap<InputSoundRules::Sound, int> InputSoundPlayer::counts()
{
    return wait(engine_, [e = engine_] { return e->playCounts_; });
}

QString InputSoundPlayer::lastPlayedStyle()
{
    return wait(engine_, [e = engine_] { return e->lastStyle_; });
}

float InputSoundPlayer::currentVolume()
{
    return wait(engine_, [e = engine_] { return e->mixer_.masterGain(); });
}

InputSoundPlayer::Buffers InputSoundPlayer::buffersForTesting()
{
    return wait(engine_, [e = engine_] {
        e->prepare();
        return Buffers{e->buffers_, e->library_};
    });
}

QList<InputSoundPlayer::Start> InputSoundPlayer::startsForTesting()
{
    return wait(engine_, [e = engine_] { return e->starts_; });
}

bool InputSoundPlayer::isIdlePausePendingForTesting()
{
    return wait(engine_, [e = engine_] { return e->idle_->isActive(); });
}

void InputSoundPlayer::runIdlePauseForTesting()
{
    wait(engine_, [e = engine_] {
        e->pause();
        return true;
    });
}

void InputSoundPlayer::flushPreviewsForTesting()
{
    wait(engine_, [e = engine_] {
        e->flushPending();
        return true;
    });
}

void InputSoundPlayer::syncForTesting()
{
    wait(engine_, [] { return true; });
}

void InputSoundPlayer::runOnThreadForTesting(const std::function<void()>& work)
{
    wait(engine_, [&work] {
        work();
        return true;
    });
}

void InputSoundPlayer::resetForTesting()
{
    wait(engine_, [e = engine_] {
        e->reset();
        e->playCounts_.clear();
        e->lastStyle_.clear();
        e->starts_.clear();
        return true;
    });
}

void InputSoundPlayer::rebuildLibraryForTesting()
{
    wait(engine_, [e = engine_] {
        e->prepare();
        e->library_ = InputSoundLibrary::make();
        return true;
    });
}
