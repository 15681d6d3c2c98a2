#include "Timer/FloatingTimerState.h"

#include "AppSupport/AppStoreOverride.h"
#include "Platform/Clock.h"
#include "Platform/Log.h"
#include "Platform/Platform.h"
#include "Timer/TimerModel.h"
#include "TimerKit/ReferenceDate.h"
#include "TimerKit/TimerPreset.h"

#include <QCoreApplication>
#include <QKeyEvent>

#include <algorithm>
#include <cmath>

using TimerKit::TimerAlertSound;
using TimerKit::TimerSession;
using TimerKit::UserTimerPreset;

namespace {
std::unique_ptr<FloatingTimerState>& sharedState()
{
    static std::unique_ptr<FloatingTimerState> state;
    return state;
}

template <typename T> bool assign(T& field, const T& value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}
} // namespace

QString FloatingTimerState::modeTitle(Mode mode)
{
    return mode == Mode::timer ? QStringLiteral("Timer") : QStringLiteral("Stopwatch");
}

FloatingTimerState& FloatingTimerState::shared()
{
    auto& state = sharedState();
    if (!state)
        state = std::make_unique<FloatingTimerState>();
    return *state;
}

void FloatingTimerState::resetSharedForTesting()
{
    sharedState().reset();
}

FloatingTimerState::FloatingTimerState()
{
    userPresets_ = TimerKit::TimerPresetStore::load(presetsPath()).presets;
    connect(&presetsFile_, &FileKit::KeptWrite::waitingChanged, this, [this] {
        Platform::log().warning(QStringLiteral("timer"),
                                presetsFile_.isWaiting()
                                    ? QStringLiteral("The timer presets could not be written; "
                                                     "they are kept and written again later")
                                    : QStringLiteral("The kept timer presets are written"));
        emit changed();
    });
    // The state lives to the process's end, past the destructors: a quit writes what waits.
    if (auto* application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, &presetsFile_,
                [this] { presetsFile_.retry(); });
}

QString FloatingTimerState::presetsPath() const
{
    return TimerKit::TimerPresetStore::url(DataDirectory::directory());
}

#define TOLVANE_STATE_SETTER(name, field, type)                                                    \
    void FloatingTimerState::name(type value)                                                      \
    {                                                                                              \
        if (assign(field, value))                                                                  \
            emit changed();                                                                        \
    }
TOLVANE_STATE_SETTER(setFocusedID, focusedID_, std::optional<QUuid>)
TOLVANE_STATE_SETTER(setMode, mode_, Mode)
TOLVANE_STATE_SETTER(setSetupSound, setupSound_, std::optional<TimerAlertSound>)
TOLVANE_STATE_SETTER(setSetupExpanded, setupExpanded_, bool)
TOLVANE_STATE_SETTER(setShowsElapsed, showsElapsed_, bool)
TOLVANE_STATE_SETTER(setSavingPreset, isSavingPreset_, bool)
TOLVANE_STATE_SETTER(setUserPresets, userPresets_, const QList<UserTimerPreset>&)
#undef TOLVANE_STATE_SETTER

void FloatingTimerState::setSetupName(const QString& name)
{
    setupNameFromPreset_ = false;
    if (assign(setupName_, name))
        emit changed();
}

void FloatingTimerState::setPresetName(const QString& name)
{
    setupNameFromPreset_ = true;
    if (assign(setupName_, name))
        emit changed();
}

bool FloatingTimerState::isPresetName(const QString& name) const
{
    for (const TimerKit::TimerPreset preset : TimerKit::TimerPresets::all()) {
        if (TimerKit::TimerPresets::title(preset) == name)
            return true;
    }
    return std::any_of(userPresets_.begin(), userPresets_.end(),
                       [&](const UserTimerPreset& p) { return p.name == name; });
}

QString FloatingTimerState::countdownName() const
{
    return setupName_.isEmpty() ? TimerKit::TimerPresets::durationTitle(setupDuration())
                                : setupName_;
}

// A preset's name stands for the preset's duration: once the wheels move, the setup is no
// longer that preset and the countdown is named by what it runs for.
void FloatingTimerState::durationEdited()
{
    if (setupNameFromPreset_ && !setupName_.isEmpty()) {
        setupName_.clear();
        setupNameFromPreset_ = false;
    }
    emit changed();
}

void FloatingTimerState::setHours(int hours)
{
    if (assign(hours_, std::clamp(hours, 0, 23)))
        durationEdited();
}

void FloatingTimerState::setMinutes(int minutes)
{
    if (assign(minutes_, std::clamp(minutes, 0, 59)))
        durationEdited();
}

void FloatingTimerState::setSeconds(int seconds)
{
    if (assign(seconds_, std::clamp(seconds, 0, 59)))
        durationEdited();
}

double FloatingTimerState::setupDuration() const
{
    return hours_ * 3600.0 + minutes_ * 60.0 + seconds_;
}

void FloatingTimerState::setSetupDuration(double seconds)
{
    const auto whole = static_cast<qint64>(std::round(TimerSession::safeValue(seconds)));
    if (whole < 0) {
        setHours(0);
        setMinutes(0);
        setSeconds(0);
        return;
    }
    setHours(static_cast<int>(std::min<qint64>(whole / 3600, 23)));
    setMinutes(static_cast<int>(whole % 3600 / 60));
    setSeconds(static_cast<int>(whole % 60));
}

std::optional<TimerSession> FloatingTimerState::focused(const TimerModel& model) const
{
    if (!focusedID_)
        return std::nullopt;
    return model.session(*focusedID_);
}

void FloatingTimerState::primaryAction(TimerModel& model, double now)
{
    const auto session = focused(model);
    if (!session) {
        startFromSetup(model);
        return;
    }
    if (session->isFinished(now)) {
        reset(model);
        return;
    }
    if (session->isPaused())
        model.resume(session->id());
    else if (!session->notifiedCompletion())
        model.pause(session->id());
    else
        reset(model);
}

void FloatingTimerState::startFromSetup(TimerModel& model)
{
    if (mode_ == Mode::stopwatch) {
        model.startStopwatch(QStringLiteral("Stopwatch"));
    } else {
        if (!(setupDuration() > 0))
            return;
        model.startCountdown(countdownName(), setupDuration(), setupSound_);
    }
    const auto& sessions = model.sessions();
    setFocusedID(sessions.isEmpty() ? std::nullopt : std::optional(sessions.last().id()));
    setSetupExpanded(false);
    setShowsElapsed(false);
}

void FloatingTimerState::startStopwatch(TimerModel& model)
{
    setMode(Mode::stopwatch);
    startFromSetup(model);
}

void FloatingTimerState::reset(TimerModel& model)
{
    const auto session = focused(model);
    if (!session)
        return;
    if (const auto* countdown = session->countdownKind()) {
        setMode(Mode::timer);
        setSetupDuration(countdown->duration);
        // A countdown named by its duration comes back unnamed, so that the wheels rename it.
        const QString& name = session->name();
        if (name == TimerKit::TimerPresets::durationTitle(countdown->duration))
            setPresetName(QString());
        else if (isPresetName(name))
            setPresetName(name);
        else
            setSetupName(name);
        setSetupSound(session->alertSound());
    } else {
        setMode(Mode::stopwatch);
    }
    model.remove(session->id());
    setFocusedID(std::nullopt);
    setShowsElapsed(false);
}

void FloatingTimerState::applyPreset(const QString& name, double duration,
                                     std::optional<TimerAlertSound> sound)
{
    setMode(Mode::timer);
    setSetupDuration(duration);
    setPresetName(name);
    setSetupSound(sound);
}

std::pair<double, std::optional<TimerAlertSound>>
FloatingTimerState::durationAndSoundToSave(const TimerModel& model) const
{
    if (const auto session = focused(model)) {
        if (const auto* countdown = session->countdownKind())
            return {countdown->duration, session->alertSound()};
    }
    return {setupDuration(), setupSound_};
}

std::optional<UserTimerPreset> FloatingTimerState::savePreset(const QString& name, double duration,
                                                              std::optional<TimerAlertSound> sound)
{
    const QString trimmed = TimerKit::UserTimerPresets::trimmedName(name);
    if (trimmed.isEmpty() || !std::isfinite(duration) || !(duration > 0))
        return std::nullopt;
    UserTimerPreset preset{QUuid::createUuid(), trimmed, duration, sound};
    auto presets = userPresets_;
    presets.removeIf([&](const UserTimerPreset& p) {
        return p.name.compare(trimmed, Qt::CaseInsensitive) == 0;
    });
    presets.append(preset);
    setUserPresets(presets);
    writePresets();
    return preset;
}

void FloatingTimerState::deletePreset(const UserTimerPreset& preset)
{
    auto presets = userPresets_;
    presets.removeIf([&](const UserTimerPreset& p) { return p.id == preset.id; });
    setUserPresets(presets);
    writePresets();
}

void FloatingTimerState::writePresets()
{
    presetsFile_.write([presets = userPresets_, path = presetsPath()] {
        return TimerKit::TimerPresetStore::save(presets, path).written;
    });
}

bool FloatingTimerState::handleKey(const QKeyEvent& event, TimerModel& model)
{
    if (event.modifiers() & Qt::ControlModifier)
        return false;
    auto& state = shared();
    switch (event.key()) {
    case Qt::Key_Space:
        state.primaryAction(model, model.now());
        return true;
    case Qt::Key_R:
        state.reset(model);
        return true;
    default:
        return false;
    }
}
