#pragma once

#include "TimerKit/TimerAlertSound.h"
#include "TimerKit/TimerSession.h"
#include "TimerKit/UserTimerPreset.h"

#include "FileKit/KeptWrite.h"
#include <QList>

#include <QObject>
#include <QUuid>

#include <memory>
#include <optional>
#include <utility>

class QKeyEvent;
class TimerModel;

// The floating timer's one shared state: which session the tool shows (the focus), the setup
// the next session starts from (mode, hours, minutes, seconds, name, sound), a few view
// switches, and the user's saved presets with their file "TimerPresets.json". Every action of
// the floating timer that changes sessions goes through it to the timer model; its key
// handler is the tool's. Only the presets are kept across launches. Main thread only.
class FloatingTimerState : public QObject {
    Q_OBJECT
public:
    enum class Mode { timer, stopwatch };
    static QString modeTitle(Mode mode);

    static FloatingTimerState& shared();
    static void resetSharedForTesting();
    // Reads the presets file.
    FloatingTimerState();

    std::optional<QUuid> focusedID() const { return focusedID_; }
    void setFocusedID(std::optional<QUuid> id);
    Mode mode() const { return mode_; }
    void setMode(Mode mode);
    int hours() const { return hours_; }
    int minutes() const { return minutes_; }
    int seconds() const { return seconds_; }
    // Each clamped to its wheel's range (0 … 23, 0 … 59).
    void setHours(int hours);
    void setMinutes(int minutes);
    void setSeconds(int seconds);
    // The name the next countdown takes; empty means "named by its duration". A name a
    // named preset gave is dropped as soon as the wheels change the duration, a typed one
    // stays.
    const QString& setupName() const { return setupName_; }
    // A typed name (the setup card's field).
    void setSetupName(const QString& name);
    // The name the next countdown started from the setup gets.
    QString countdownName() const;
    std::optional<TimerKit::TimerAlertSound> setupSound() const { return setupSound_; }
    void setSetupSound(std::optional<TimerKit::TimerAlertSound> sound);
    bool setupExpanded() const { return setupExpanded_; }
    void setSetupExpanded(bool expanded);
    bool showsElapsed() const { return showsElapsed_; }
    void setShowsElapsed(bool shows);
    bool isSavingPreset() const { return isSavingPreset_; }
    void setSavingPreset(bool saving);
    const QList<TimerKit::UserTimerPreset>& userPresets() const { return userPresets_; }
    void setUserPresets(const QList<TimerKit::UserTimerPreset>& presets);
    // True while the presets as shown wait to be written (a full disk): they are written again
    // until it works, and at quit.
    bool presetsWaiting() const { return presetsFile_.isWaiting(); }

    // hours × 3600 + minutes × 60 + seconds.
    double setupDuration() const;
    // Rounded to whole seconds (halves away from zero) and split; hours at most 23, a
    // negative value gives zero. Any number is accepted: it is made safe first.
    void setSetupDuration(double seconds);
    // Nothing focused, or the setup brought back while a session is shown.
    bool setupVisible() const { return !focusedID_ || setupExpanded_; }

    std::optional<TimerKit::TimerSession> focused(const TimerModel& model) const;
    // Space and the main button: start, pause, resume or reset the focused session.
    void primaryAction(TimerModel& model, double now);
    void startFromSetup(TimerModel& model);
    void startStopwatch(TimerModel& model);
    // Ends the focused session and puts its values back into the setup.
    void reset(TimerModel& model);
    void applyPreset(const QString& name, double duration,
                     std::optional<TimerKit::TimerAlertSound> sound);
    // A focused countdown's length and sound, else the setup's.
    std::pair<double, std::optional<TimerKit::TimerAlertSound>>
    durationAndSoundToSave(const TimerModel& model) const;
    // Adds the preset (replacing one of the same name, letter case aside) at the end and
    // writes the file; none for a blank name or a duration that is not a positive number.
    std::optional<TimerKit::UserTimerPreset>
    savePreset(const QString& name, double duration,
               std::optional<TimerKit::TimerAlertSound> sound);
    void deletePreset(const TimerKit::UserTimerPreset& preset);
    QString presetsPath() const;

    // The timer panel's keys: Space is the main action, R (with or without Shift) resets;
    // nothing with Ctrl held. True when the key was used.
    static bool handleKey(const QKeyEvent& event, TimerModel& model);

signals:
    void changed();

private:
    void writePresets();
    void setPresetName(const QString& name);
    void durationEdited();
    bool isPresetName(const QString& name) const;

    std::optional<QUuid> focusedID_;
    Mode mode_ = Mode::timer;
    int hours_ = 0;
    int minutes_ = 25;
    int seconds_ = 0;
    QString setupName_ = QStringLiteral("Pomodoro (25m)");
    // The setup name came from a named preset, not from the name field.
    bool setupNameFromPreset_ = true;
    std::optional<TimerKit::TimerAlertSound> setupSound_;
    bool setupExpanded_ = false;
    bool showsElapsed_ = false;
    bool isSavingPreset_ = false;
    QList<TimerKit::UserTimerPreset> userPresets_;
    FileKit::KeptWrite presetsFile_;
};
