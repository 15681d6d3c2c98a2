#include "Timer/TimerModel.h"

#include "AppSupport/AppStoreOverride.h"
#include "AppSupport/LaunchLog.h"
#include "Platform/Clock.h"
#include "Platform/Log.h"
#include "Platform/Platform.h"
#include "Platform/UserDefaults.h"
#include "Timer/TimerNotifier.h"
#include "Timer/TimerSounds.h"
#include "TimerKit/ReferenceDate.h"
#include "TimerKit/TimerStore.h"

#include <cmath>

using TimerKit::TimerAlertSound;
using TimerKit::TimerSession;

TimerModel::TimerModel()
{
    LaunchLog::record(QStringLiteral("TimerModel.init"));
    auto& defaults = Platform::userDefaults();
    enabled_ = defaults.optionalBool(enabledKey).value_or(true);
    soundEnabled_ = defaults.optionalBool(soundEnabledKey).value_or(true);
    alertSound_ =
        TimerKit::TimerAlertSounds::fromRawValue(defaults.string(alertSoundKey).value_or(QString()))
            .value_or(TimerKit::TimerAlertSounds::defaultSound);

    const auto loaded = TimerKit::TimerStore::load(storePath());
    if (loaded.status == TimerKit::TimerStore::LoadStatus::unreadable)
        Platform::log().warning(QStringLiteral("timer"),
                                QStringLiteral("Timer.json could not be read; it is kept aside "
                                               "as Timer.json.unreadable at the next save"));
    sessions_ = loaded.sessions;

    connect(&sessionsFile_, &FileKit::KeptWrite::waitingChanged, this, [this] {
        Platform::log().warning(QStringLiteral("timer"),
                                sessionsFile_.isWaiting()
                                    ? QStringLiteral("Timer.json could not be written; the timers "
                                                     "are kept and written again later")
                                    : QStringLiteral("The kept timers are written to Timer.json"));
        emit savingChanged();
    });
    tickTimer_.setTimerType(Qt::PreciseTimer);
    tickTimer_.setInterval(tickIntervalMilliseconds);
    connect(&tickTimer_, &QTimer::timeout, this, &TimerModel::tick);
    updateTicking();
}

TimerModel::~TimerModel() = default;

QString TimerModel::storePath() const
{
    return TimerKit::TimerStore::url(DataDirectory::directory());
}

double TimerModel::now() const
{
    const auto& clock = Platform::clock();
    return anchor_.instant(TimerKit::ReferenceDate::seconds(clock.now()),
                           clock.monotonicMilliseconds());
}

void TimerModel::setSessions(const QList<TimerSession>& sessions)
{
    if (sessions == sessions_)
        return;
    sessions_ = sessions;
    updateTicking();
    emit sessionsChanged();
}

std::optional<TimerSession> TimerModel::session(const QUuid& id) const
{
    for (const auto& s : sessions_) {
        if (s.id() == id)
            return s;
    }
    return std::nullopt;
}

void TimerModel::setEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    Platform::userDefaults().setBool(enabledKey, enabled);
    updateTicking();
    emit enabledChanged();
}

void TimerModel::setSoundEnabled(bool enabled)
{
    const bool differs = enabled != soundEnabled_;
    soundEnabled_ = enabled;
    Platform::userDefaults().setBool(soundEnabledKey, enabled);
    if (differs)
        emit soundChanged();
}

void TimerModel::setAlertSound(TimerAlertSound sound)
{
    const bool differs = sound != alertSound_;
    alertSound_ = sound;
    Platform::userDefaults().setString(alertSoundKey, TimerKit::TimerAlertSounds::rawValue(sound));
    if (differs)
        emit soundChanged();
}

bool TimerModel::startCountdown(const QString& name, double duration,
                                std::optional<TimerAlertSound> alertSound)
{
    if (!std::isfinite(duration))
        return false;
    TimerNotifier::shared().requestAuthorizationIfNeeded();
    sessions_.append(
        TimerSession::countdown(name, duration, now(), QUuid::createUuid(), alertSound));
    sessionsEdited();
    return true;
}

void TimerModel::startStopwatch(const QString& name)
{
    sessions_.append(TimerSession::stopwatch(name, now()));
    sessionsEdited();
}

void TimerModel::pause(const QUuid& id)
{
    for (auto& s : sessions_) {
        if (s.id() == id) {
            s.pause(now());
            sessionsEdited();
            return;
        }
    }
}

void TimerModel::resume(const QUuid& id)
{
    for (auto& s : sessions_) {
        if (s.id() == id) {
            s.resume(now());
            sessionsEdited();
            return;
        }
    }
}

void TimerModel::remove(const QUuid& id)
{
    sessions_.removeIf([&](const TimerSession& s) { return s.id() == id; });
    sessionsEdited();
}

void TimerModel::tick()
{
    const auto& clock = Platform::clock();
    const double instant = TimerKit::ReferenceDate::seconds(clock.now());
    const double shift = anchor_.take(instant, clock.monotonicMilliseconds());
    if (shift != 0) {
        for (auto& s : sessions_)
            s.shiftInstants(shift);
        Platform::log().info(QStringLiteral("timer"),
                             QStringLiteral("The clock was set by %1 s; the running timers keep "
                                            "their real ends")
                                 .arg(qint64(std::llround(shift))));
    }
    bool marked = shift != 0;
    QList<TimerAlertSound> sounds;
    for (auto& s : sessions_) {
        if (!s.markNotifiedIfJustFinished(instant))
            continue;
        marked = true;
        const TimerAlertSound sound = s.alertSound().value_or(alertSound_);
        TimerNotifier::shared().notifyCompletion(s.name());
        if (soundEnabled_ && !sounds.contains(sound))
            sounds.append(sound);
    }
    for (const auto sound : sounds)
        TimerSounds::play(sound);
    if (marked)
        save();
    updateTicking();
    emit sessionsChanged();
}

void TimerModel::save()
{
    sessionsFile_.write([sessions = sessions_, path = storePath()] {
        return TimerKit::TimerStore::save(sessions, path).written;
    });
}

void TimerModel::sessionsEdited()
{
    save();
    updateTicking();
    emit sessionsChanged();
}

bool TimerModel::needsTick() const
{
    if (!enabled_)
        return false;
    return std::any_of(sessions_.begin(), sessions_.end(), [](const TimerSession& s) {
        return !s.isPaused() && (s.isStopwatch() || !s.notifiedCompletion());
    });
}

void TimerModel::updateTicking()
{
    if (!needsTick()) {
        tickTimer_.stop();
        // Nothing runs to keep its real end: the next start reads the wall clock afresh.
        anchor_.clear();
    } else if (!tickTimer_.isActive()) {
        tickTimer_.start();
        const auto& clock = Platform::clock();
        anchor_.take(TimerKit::ReferenceDate::seconds(clock.now()), clock.monotonicMilliseconds());
    }
}
