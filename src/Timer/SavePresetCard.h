#pragma once

#include "TimerKit/TimerAlertSound.h"

#include <QWidget>

#include <optional>

class AlertSoundMenu;
class FloatingTimerState;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class TimerModel;

// The small form that stores the current timer as a preset of the user's own: it shows the
// duration that will be saved (the focused countdown's length, else the setup's), takes a
// name and a sound, and saves through the shared state. The running timer is never touched.
// Each opening starts afresh and fills the name and sound in once.
class SavePresetCard final : public QWidget {
    Q_OBJECT
public:
    SavePresetCard(TimerModel& model, FloatingTimerState& state, QWidget* parent = nullptr);

    // "25:00" alone, or followed by the running-timer phrase while a session is shown.
    static QString caption(double duration, bool sessionFocused);
    // Whether Save may act: a positive duration and a name that is not blank once trimmed.
    static bool canSave(const QString& name, double duration);

    // Follows the duration to save while the card is open.
    void refresh();
    void save();
    void cancel();
    // Escape cancels and Return saves, wherever the keyboard is in the panel.
    bool handleKey(const QKeyEvent& event);

    QLineEdit& nameField() const { return *name_; }
    QLabel& captionLabel() const { return *caption_; }
    QPushButton& saveButton() const { return *save_; }
    QPushButton& cancelButton() const { return *cancel_; }
    AlertSoundMenu& soundMenu() const { return *sound_; }
    std::optional<TimerKit::TimerAlertSound> sound() const { return chosenSound_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    TimerModel& model_;
    FloatingTimerState& state_;
    std::optional<TimerKit::TimerAlertSound> chosenSound_;
    double duration_ = 0;
    QLabel* caption_ = nullptr;
    QLineEdit* name_ = nullptr;
    AlertSoundMenu* sound_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* save_ = nullptr;
};
