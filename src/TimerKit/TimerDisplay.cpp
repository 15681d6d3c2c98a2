#include "TimerKit/TimerDisplay.h"

#include <cmath>

namespace TimerKit {

double TimerDisplay::value(const TimerSession& session, double now)
{
    if (const auto paused = session.pausedValue())
        return *paused;
    if (const auto* countdown = session.countdownKind())
        return countdown->target - now;
    return now - session.stopwatchKind()->start;
}

QString TimerDisplay::text(double seconds)
{
    // The clamp keeps the rounding inside qint64 whatever the caller hands in.
    const double rounded = std::round(TimerSession::safeValue(seconds));
    const qint64 whole = static_cast<qint64>(rounded);
    const qint64 t = whole < 0 ? 0 : whole;
    const qint64 hours = t / 3600;
    const qint64 minutes = (t % 3600) / 60;
    const qint64 secs = t % 60;
    const auto two = [](qint64 n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    if (whole < 3600)
        return QString::number(minutes) + QLatin1Char(':') + two(secs);
    return QString::number(hours) + QLatin1Char(':') + two(minutes) + QLatin1Char(':') + two(secs);
}

std::optional<QString> TimerDisplay::iconText(const std::optional<TimerSession>& session,
                                              double now)
{
    if (!session)
        return std::nullopt;
    return session->name() + QStringLiteral(" \u00B7 ") + text(value(*session, now));
}

std::optional<TimerSession> ActiveTimerSelection::mostUrgent(const QList<TimerSession>& sessions,
                                                             double now)
{
    const TimerSession* bestCountdown = nullptr;
    double bestRemaining = 0;
    const TimerSession* firstStopwatch = nullptr;
    for (const TimerSession& session : sessions) {
        if (session.isPaused())
            continue;
        if (const auto* countdown = session.countdownKind()) {
            const double left = countdown->target - now;
            if (!(left > 0))
                continue;
            if (!bestCountdown || left < bestRemaining) {
                bestCountdown = &session;
                bestRemaining = left;
            }
        } else if (!firstStopwatch) {
            firstStopwatch = &session;
        }
    }
    if (bestCountdown)
        return *bestCountdown;
    if (firstStopwatch)
        return *firstStopwatch;
    return std::nullopt;
}

} // namespace TimerKit
