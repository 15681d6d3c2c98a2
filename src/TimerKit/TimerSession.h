#pragma once

#include "TimerKit/TimerAlertSound.h"

#include <QString>
#include <QUuid>

#include <optional>
#include <variant>

namespace TimerKit {

// One countdown or stopwatch of the Timer: its name, its running or paused state and whether
// its completion notice has been posted. The timer model keeps an ordered list of these and
// saves it to "Timer.json" through TimerStore; every Timer view reads them.
//
// Time is never counted by ticks: a running countdown stores the instant at which it reaches
// zero and a running stopwatch the instant from which it counts, so every value is computed
// from "now", which each query and change takes as an argument. Instants are seconds since the
// reference date (ReferenceDate.h), durations seconds.
//
// Every number that enters a session is finite and within ±`safeLimit`: infinities and NaN
// never reach a session or the timer file (NaN becomes 0, anything else is clamped).
//
// A plain value: copy it freely, also between threads.
class TimerSession {
public:
    // About 3,170 years: far beyond any real timer, small enough that an instant plus a
    // duration stays exact to well under a millisecond and every rounding fits an integer.
    static constexpr double safeLimit = 1.0e11;

    // `duration` is the length the user asked for and never changes; `target` is the instant
    // at which the running countdown reaches zero (resuming moves it).
    struct Countdown {
        double duration = 0;
        double target = 0;
        friend bool operator==(const Countdown&, const Countdown&) = default;
    };
    // `start` is the instant from which a running stopwatch counts (resuming moves it).
    struct Stopwatch {
        double start = 0;
        friend bool operator==(const Stopwatch&, const Stopwatch&) = default;
    };
    using Kind = std::variant<Countdown, Stopwatch>;

    // Memberwise; every number is made safe (see above).
    TimerSession(QUuid id, QString name, Kind kind, std::optional<double> pausedValue = {},
                 bool notifiedCompletion = false, std::optional<TimerAlertSound> alertSound = {});

    // A running countdown whose target is `startingAt` plus `duration`. Any duration is
    // accepted: zero or less gives a countdown that is finished from its first instant.
    static TimerSession countdown(const QString& name, double duration, double startingAt,
                                  QUuid id = QUuid::createUuid(),
                                  std::optional<TimerAlertSound> alertSound = {});
    // A running stopwatch counting from `startingAt`.
    static TimerSession stopwatch(const QString& name, double startingAt,
                                  QUuid id = QUuid::createUuid());

    // The value made safe: NaN gives 0, everything else is clamped into ±safeLimit.
    static double safeValue(double seconds);

    QUuid id() const { return m_id; }
    const QString& name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    const Kind& kind() const { return m_kind; }
    bool isCountdown() const { return std::holds_alternative<Countdown>(m_kind); }
    bool isStopwatch() const { return std::holds_alternative<Stopwatch>(m_kind); }
    // The payload of the kind, or null when the session is of the other kind.
    const Countdown* countdownKind() const { return std::get_if<Countdown>(&m_kind); }
    const Stopwatch* stopwatchKind() const { return std::get_if<Stopwatch>(&m_kind); }
    // Absent while running; while paused, the remaining seconds of a countdown (zero or less
    // when paused at or after its end) or the elapsed seconds of a stopwatch.
    std::optional<double> pausedValue() const { return m_pausedValue; }
    // True once this countdown's completion notice was posted; never cleared.
    bool notifiedCompletion() const { return m_notifiedCompletion; }
    // The sound of the completion notice; absent means the model's default at the end.
    std::optional<TimerAlertSound> alertSound() const { return m_alertSound; }
    void setAlertSound(std::optional<TimerAlertSound> sound) { m_alertSound = sound; }

    // Queries.
    bool isPaused() const { return m_pausedValue.has_value(); }
    // Only a running countdown whose target is not after now; never a paused session or a
    // stopwatch.
    bool isFinished(double now) const;
    // Stopwatch 0; paused: the paused value; running countdown: target minus now, not clamped
    // at zero.
    double remaining(double now) const;
    // Countdown 0; paused: the paused value; running stopwatch: now minus start.
    double elapsed(double now) const;

    // Changes.
    // Freezes the current value; nothing when already paused.
    void pause(double now);
    // Continues from the frozen value by moving the target or start; nothing when running.
    void resume(double now);
    // True exactly once for a countdown that is running and has reached its target (it then
    // records that its notice was posted); false for a stopwatch, a paused session, one not yet
    // at its target, and every later call.
    bool markNotifiedIfJustFinished(double now);
    // Moves a running session's instant (the countdown's target, the stopwatch's start) by
    // `seconds`, as the wall clock was set by them: it keeps its real end or count. Nothing
    // while paused.
    void shiftInstants(double seconds);

    // All six fields, numbers compared numerically.
    friend bool operator==(const TimerSession&, const TimerSession&) = default;

private:
    QUuid m_id;
    QString m_name;
    Kind m_kind;
    std::optional<double> m_pausedValue;
    bool m_notifiedCompletion = false;
    std::optional<TimerAlertSound> m_alertSound;
};

} // namespace TimerKit
