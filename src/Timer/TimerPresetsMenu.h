#pragma once

#include "Timer/FloatingTimerState.h"
#include "Timer/TimerMenuEntry.h"
#include "TimerKit/UserTimerPreset.h"

#include <QList>
#include <QString>

class TimerModel;

// The presets menu: the built-in presets, the user's own with their delete submenu, and
// "Save Timer As…".
namespace TimerPresetsMenu {
// "Tea (3:00)" or, with its own sound, "Tea (3:00, Glass)".
QString userPresetTitle(const TimerKit::UserTimerPreset& preset);
QList<TimerMenuEntry> entries(FloatingTimerState& state, const TimerModel& model);
} // namespace TimerPresetsMenu
