#include "InputSounds/InputSoundPlayer.h"

#include "InputSoundsKit/BoundedQueue.h"
#include "InputSoundsKit/InputSoundSynthesis.h"
#include "Platform/AudioOutput.h"
#include "Platform/Clock.h"
#include "Platform/Log.h"
#include "Platform/Platform.h"
#include "Platform/VoiceMixer.h"

#include <QAbstractEventDispatcher>
#include <QMetaObject>
#include <QSet>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <optional>
#include <random>

using Sound = InputSoundRules::Sound;

// What callers hand the player's thread: presses and the settings that must reach it in the
// order they were made. Fixed size, so handing one over allocates nothing.
struct InputSoundPlayer::Command {
    enum class Kind : quint8 { play, styles, volume, preload };
    Kind kind = Kind::play;
    Sound sound = Sound::key;
    quint32 eventTime = 0;
    KeyboardSoundStyle keyboard = KeyboardSoundStyle::original;
    MouseSoundStyle mouse = MouseSoundStyle::original;
    float volume = 0;
};

// The player's mailbox. While the stream is open the player's thread pulls a period every few
// milliseconds and empties the mailbox first, so a press costs its caller a push and nothing
// else; only while the stream is closed is the thread asleep, and the first press after that
// wakes it (the one system call). `asleep` is set by the thread once it will no longer look
// by itself; the producer that takes it does the wake.
struct InputSoundPlayer::Mailbox {
    BoundedQueue<Command, 256> commands;
    std::atomic<bool> asleep{true};
    std::atomic<int> wakes{0};
    QAbstractEventDispatcher* dispatcher = nullptr;

    bool send(const Command& command)
    {
        if (!commands.push(command))
            return false;
        // Pairs with the fence in `Engine::arm`: either the thread sees this command after
        // arming, or this sees the thread asleep.
        std::atomic_thread_fence(std::memory_order_seq_cst);
        if (asleep.load(std::memory_order_relaxed) && asleep.exchange(false)) {
            wakes.fetch_add(1, std::memory_order_relaxed);
            dispatcher->wakeUp();
        }
        return true;
    }
};

class InputSoundPlayer::Engine final : public QObject {
public:
    explicit Engine(Mailbox& mailbox) : idle_(new QTimer(this)), mailbox_(mailbox)
    {
        idle_->setSingleShot(true);
        idle_->setInterval(idlePauseMilliseconds);
        connect(idle_, &QTimer::timeout, this, &Engine::pause);
        // Each period starts with what was posted since the last one.
        mixer_.aboutToRender = [this] { drain(); };
    }

    // Runs what the mailbox holds, in order; then, with the stream closed, goes to sleep
    // until the next command wakes the thread. A stream opening inside a command may pull at
    // once: that pull finds the drain already under way and leaves the rest to it.
    void drain()
    {
        if (draining_)
            return;
        draining_ = true;
        Command command;
        do {
            while (mailbox_.commands.pop(command))
                run(command);
        } while (!stream_ && !arm());
        draining_ = false;
    }

    void run(const Command& command)
    {
        switch (command.kind) {
        case Command::Kind::play:
            playNow(command.sound, keyboardStyle, mouseStyle, true, command.eventTime);
            break;
        case Command::Kind::styles:
            keyboardStyle = command.keyboard;
            mouseStyle = command.mouse;
            break;
        case Command::Kind::volume:
            setVolume(command.volume);
            break;
        case Command::Kind::preload:
            prepare();
            break;
        }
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
        closeStream();
    }

    void outputsChanged()
    {
        // The old stream may point at a device that went; the next sound opens the new one.
        mixer_.stopAll();
        closeStream();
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
        drain();
        flushPending();
        pause();
        noDevice_ = false;
        lastPlayed_.reset();
        lastEventTime_ = 0;
    }

private:
    // Without a stream nothing pulls, so the thread sleeps until a command wakes it. False
    // when a command came in meanwhile (the caller drains again).
    bool arm()
    {
        mailbox_.asleep.store(true, std::memory_order_relaxed);
        std::atomic_thread_fence(std::memory_order_seq_cst);
        if (mailbox_.commands.isEmpty())
            return true;
        mailbox_.asleep.store(false, std::memory_order_relaxed);
        return false;
    }

    void closeStream()
    {
        stream_.reset();
        // Whatever came in while the stream was open still runs, and wakes it again.
        if (!draining_ && !arm())
            QMetaObject::invokeMethod(
                this, [this] { drain(); }, Qt::QueuedConnection);
    }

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
        // Its pulls look into the mailbox from now on; no press needs to wake the thread.
        if (stream_)
            mailbox_.asleep.store(false);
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

    Mailbox& mailbox_;
    bool draining_ = false;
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

InputSoundPlayer::InputSoundPlayer()
    : thread_(std::make_unique<QThread>()), mailbox_(std::make_unique<Mailbox>())
{
    thread_->setObjectName(QStringLiteral("com.tolvane.inputsounds"));
    engine_ = new Engine(*mailbox_);
    engine_->moveToThread(thread_.get());
    QObject::connect(thread_.get(), &QThread::finished, engine_, &QObject::deleteLater);
    thread_->start(QThread::TimeCriticalPriority);
    // Every wake of the thread (a press's, a timer's) looks into the mailbox first.
    QMetaObject::invokeMethod(
        engine_,
        [this] {
            mailbox_->dispatcher = QAbstractEventDispatcher::instance();
            QObject::connect(
                mailbox_->dispatcher, &QAbstractEventDispatcher::awake, engine_,
                [e = engine_] { e->drain(); }, Qt::DirectConnection);
        },
        Qt::BlockingQueuedConnection);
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
// What the tests ask runs after everything sent before it.
template <typename Engine, typename F> auto wait(Engine* engine, F&& work)
{
    decltype(work()) result{};
    QMetaObject::invokeMethod(
        engine,
        [&] {
            engine->drain();
            result = work();
        },
        Qt::BlockingQueuedConnection);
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

void InputSoundPlayer::send(const Command& command)
{
    if (mailbox_->send(command))
        return;
    // A full mailbox (the thread is far behind) drops presses, never a setting.
    if (command.kind != Command::Kind::play)
        post(engine_, [e = engine_, command] {
            e->drain();
            e->run(command);
        });
}

void InputSoundPlayer::preload()
{
    send({Command::Kind::preload});
}

void InputSoundPlayer::play(Sound sound, quint32 eventTime)
{
    Command command;
    command.sound = sound;
    command.eventTime = eventTime;
    send(command);
}

void InputSoundPlayer::setStyles(KeyboardSoundStyle keyboard, MouseSoundStyle mouse)
{
    Command command{Command::Kind::styles};
    command.keyboard = keyboard;
    command.mouse = mouse;
    send(command);
}

void InputSoundPlayer::setVolume(float volume)
{
    Command command{Command::Kind::volume};
    command.volume = volume;
    send(command);
}

int InputSoundPlayer::wakesForTesting() const
{
    return mailbox_->wakes.load();
}

void InputSoundPlayer::preview(KeyboardSoundStyle style)
{
    post(engine_, [e = engine_, style] {
        e->drain();
        for (const auto& step : keyboardPreview)
            e->schedule(step.delay, [e, style, sound = step.sound] {
                e->playNow(sound, style, e->mouseStyle, false);
            });
    });
}

void InputSoundPlayer::preview(MouseSoundStyle style)
{
    post(engine_, [e = engine_, style] {
        e->drain();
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
    // Not drained first: a pull made here must find the presses waiting by itself.
    QMetaObject::invokeMethod(engine_, work, Qt::BlockingQueuedConnection);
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
