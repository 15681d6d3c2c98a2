#pragma once

#include "Timer/FloatingTimerState.h"

#include <QWidget>

class AlertSoundMenu;
class TimerCapsuleMenu;
class TimerModel;

// The floating timer's row of capsule menus: presets, the alert sound of the setup and, when
// there is something to switch to, the timers.
class TimerMenuBar final : public QWidget {
    Q_OBJECT
public:
    TimerMenuBar(TimerModel& model, FloatingTimerState& state, QWidget* parent = nullptr);

    // Two sessions or more, or exactly one while nothing is focused.
    static bool showsTimersMenu(int sessions, bool focused);
    void refresh();

    TimerCapsuleMenu& presets() const { return *presets_; }
    AlertSoundMenu& sound() const { return *sound_; }
    TimerCapsuleMenu& timers() const { return *timers_; }

private:
    TimerModel& model_;
    FloatingTimerState& state_;
    TimerCapsuleMenu* presets_ = nullptr;
    AlertSoundMenu* sound_ = nullptr;
    TimerCapsuleMenu* timers_ = nullptr;
};
