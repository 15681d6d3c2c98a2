#pragma once

#include "TimerKit/TimerSession.h"

#include <QList>
#include <QString>

#include <optional>

namespace TimerKit {

// The text form of a session's time: the clock text every Timer view shows and the menu-bar
// text of the most urgent session.
namespace TimerDisplay {

// Paused: the paused value; running countdown: target minus now (negative after its end);
// running stopwatch: now minus start.
double value(const TimerSession& session, double now);

// The clock text of a number of seconds: rounded to the nearest whole second (halves away
// from zero), negative values shown as 0; "m:ss" below one hour, else "h:mm:ss" with hours
// unlimited. Any input is accepted: NaN reads as 0 and the value is clamped into
// ±TimerSession::safeLimit before rounding.
QString text(double seconds);

// The session's name, " · " (U+00B7) and `text(value(...))`; absent without a session.
std::optional<QString> iconText(const std::optional<TimerSession>& session, double now);

} // namespace TimerDisplay

// The choice of the one session the menu bar shows.
namespace ActiveTimerSelection {

// Among the sessions that are running and not finished at `now`: the countdown with the least
// time left (the earlier in the list on a tie), else the first stopwatch; absent when none.
std::optional<TimerSession> mostUrgent(const QList<TimerSession>& sessions, double now);

} // namespace ActiveTimerSelection
} // namespace TimerKit
