#pragma once

#include "FileKit/KeptWrite.h"
#include "TimerKit/RealTimeAnchor.h"
#include "TimerKit/TimerAlertSound.h"
#include "TimerKit/TimerSession.h"

#include <QList>
#include <QObject>
#include <QTimer>
#include <QUuid>

#include <optional>

// The Timer's one model: the ordered list of countdowns and stopwatches, the module switch,
// the sound settings and the 1-second tick that notices finished countdowns, has their notice
// posted and plays their sound. `AppModel` builds one at launch and keeps it; the floating
// timer, the list panel, the settings pane and the menu-bar icon reach it there. Every change
// of the list is saved to "Timer.json" at once. Main thread only.
//
// Nothing polls while nothing runs: the tick is armed only while the Timer is on and a
// stopwatch or a countdown whose end has not been noticed yet is running, and
// `sessionsChanged` fires at most once per tick.
class TimerModel : public QObject {
    Q_OBJECT
public:
    static inline const QString enabledKey = QStringLiteral("timer.enabled");
    static inline const QString soundEnabledKey = QStringLiteral("timer.soundEnabled");
    static inline const QString alertSoundKey = QStringLiteral("timer.alertSound");
    static constexpr int tickIntervalMilliseconds = 1000;

    TimerModel();
    ~TimerModel() override;

    const QList<TimerKit::TimerSession>& sessions() const { return sessions_; }
    // Replaces the list without saving it (the self-check modes); observers hear of it only
    // when the list differs.
    void setSessions(const QList<TimerKit::TimerSession>& sessions);
    std::optional<TimerKit::TimerSession> session(const QUuid& id) const;

    bool isEnabled() const { return enabled_; }
    // Acts only on a change: stores the switch and starts or stops noticing ends.
    void setEnabled(bool enabled);
    bool soundEnabled() const { return soundEnabled_; }
    // Stored on every assignment, also when unchanged.
    void setSoundEnabled(bool enabled);
    TimerKit::TimerAlertSound alertSound() const { return alertSound_; }
    void setAlertSound(TimerKit::TimerAlertSound sound);

    // The current instant, seconds since the reference date, from the platform clock; while
    // the tick runs, the wall clock's last reading carried on by the monotonic clock, so a
    // setting of the wall clock reaches the views only with the tick that moves the timers.
    double now() const;

    // Appends a running countdown and saves; false (nothing changes) for a duration that is
    // not a finite number. Asks for notification permission once per run.
    bool startCountdown(const QString& name, double duration,
                        std::optional<TimerKit::TimerAlertSound> alertSound);
    void startStopwatch(const QString& name);
    // Nothing (and no save) for an id no session has; otherwise saves, also when unchanged.
    void pause(const QUuid& id);
    void resume(const QUuid& id);
    // Removes every session with that id and saves, also when none was removed.
    void remove(const QUuid& id);

    // One tick: moves every running instant by what the wall clock was set by since the last
    // tick (the monotonic clock tells a setting from time passing), marks every countdown that
    // has reached its end, posts one notice for each in
    // list order, plays each distinct sound once while sounds are on, and saves once.
    void tick();
    bool isTicking() const { return tickTimer_.isActive(); }
    // True while "Timer.json" waits to be written (a full disk); it is written again until it
    // lands, and at the model's end.
    bool hasUnsavedChanges() const { return sessionsFile_.isWaiting(); }
    // The path of "Timer.json" this model reads and writes.
    QString storePath() const;

signals:
    void sessionsChanged();
    // hasUnsavedChanges() turned.
    void savingChanged();
    void enabledChanged();
    void soundChanged();

private:
    void save();
    void sessionsEdited();
    void updateTicking();
    bool needsTick() const;

    QList<TimerKit::TimerSession> sessions_;
    QTimer tickTimer_;
    TimerKit::RealTimeAnchor anchor_;
    // "Timer.json" as the list stands, kept and written again while the disk has no room.
    FileKit::KeptWrite sessionsFile_;
    bool enabled_ = true;
    bool soundEnabled_ = true;
    TimerKit::TimerAlertSound alertSound_ = TimerKit::TimerAlertSounds::defaultSound;
};
