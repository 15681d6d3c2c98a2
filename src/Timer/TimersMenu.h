#pragma once

#include "Timer/FloatingTimerState.h"
#include "Timer/TimerMenuEntry.h"
#include "TimerKit/TimerSession.h"

#include <QList>
#include <QString>

class TimerModel;

// Lists every session with its live status and moves the dial to one of them, or back to the
// setup.
namespace TimersMenu {
// "finished", "2:41 left", "1:15 elapsed" or "1:15, paused".
QString status(const TimerKit::TimerSession& session, double now);
QString label(int count);
QList<TimerMenuEntry> entries(FloatingTimerState& state, const TimerModel& model, double now);
} // namespace TimersMenu
