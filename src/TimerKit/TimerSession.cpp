#include "TimerKit/TimerSession.h"

#include <algorithm>
#include <cmath>

namespace TimerKit {

namespace {

TimerSession::Kind safeKind(const TimerSession::Kind& kind)
{
    if (const auto* countdown = std::get_if<TimerSession::Countdown>(&kind)) {
        return TimerSession::Countdown{TimerSession::safeValue(countdown->duration),
                                       TimerSession::safeValue(countdown->target)};
    }
    const auto& stopwatch = std::get<TimerSession::Stopwatch>(kind);
    return TimerSession::Stopwatch{TimerSession::safeValue(stopwatch.start)};
}

std::optional<double> safeOptional(std::optional<double> value)
{
    if (!value)
        return std::nullopt;
    return TimerSession::safeValue(*value);
}

} // namespace

TimerSession::TimerSession(QUuid id, QString name, Kind kind, std::optional<double> pausedValue,
                           bool notifiedCompletion, std::optional<TimerAlertSound> alertSound)
    : m_id(id), m_name(std::move(name)), m_kind(safeKind(kind)),
      m_pausedValue(safeOptional(pausedValue)), m_notifiedCompletion(notifiedCompletion),
      m_alertSound(alertSound)
{}

double TimerSession::safeValue(double seconds)
{
    if (std::isnan(seconds))
        return 0;
    return std::clamp(seconds, -safeLimit, safeLimit);
}

TimerSession TimerSession::countdown(const QString& name, double duration, double startingAt,
                                     QUuid id, std::optional<TimerAlertSound> alertSound)
{
    const double safeDuration = safeValue(duration);
    const double target = safeValue(safeValue(startingAt) + safeDuration);
    return TimerSession(id, name, Countdown{safeDuration, target}, std::nullopt, false, alertSound);
}

TimerSession TimerSession::stopwatch(const QString& name, double startingAt, QUuid id)
{
    return TimerSession(id, name, Stopwatch{safeValue(startingAt)});
}

bool TimerSession::isFinished(double now) const
{
    if (isPaused())
        return false;
    const auto* countdown = countdownKind();
    return countdown && countdown->target - now <= 0;
}

double TimerSession::remaining(double now) const
{
    const auto* countdown = countdownKind();
    if (!countdown)
        return 0;
    if (m_pausedValue)
        return *m_pausedValue;
    return countdown->target - now;
}

double TimerSession::elapsed(double now) const
{
    const auto* stopwatch = stopwatchKind();
    if (!stopwatch)
        return 0;
    if (m_pausedValue)
        return *m_pausedValue;
    return now - stopwatch->start;
}

void TimerSession::pause(double now)
{
    if (isPaused())
        return;
    m_pausedValue = safeValue(isCountdown() ? remaining(now) : elapsed(now));
}

void TimerSession::resume(double now)
{
    if (!m_pausedValue)
        return;
    const double value = *m_pausedValue;
    const double safeNow = safeValue(now);
    if (auto* countdown = std::get_if<Countdown>(&m_kind))
        countdown->target = safeValue(safeNow + value);
    else
        std::get<Stopwatch>(m_kind).start = safeValue(safeNow - value);
    m_pausedValue.reset();
}

void TimerSession::shiftInstants(double seconds)
{
    if (m_pausedValue)
        return;
    if (auto* countdown = std::get_if<Countdown>(&m_kind))
        countdown->target = safeValue(countdown->target + safeValue(seconds));
    else
        std::get<Stopwatch>(m_kind).start =
            safeValue(std::get<Stopwatch>(m_kind).start + safeValue(seconds));
}

bool TimerSession::markNotifiedIfJustFinished(double now)
{
    if (m_notifiedCompletion || isPaused())
        return false;
    const auto* countdown = countdownKind();
    // Written as "not at or past the target" so that a NaN "now" never counts as finished.
    if (!countdown || !(countdown->target - now <= 0))
        return false;
    m_notifiedCompletion = true;
    return true;
}

} // namespace TimerKit
