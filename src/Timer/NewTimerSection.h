#pragma once

#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

class QLineEdit;
class QPushButton;
class QToolButton;
class TimerModel;

// Starts new sessions from the list panel: a built-in preset, a typed duration, or a
// stopwatch. The typed texts live as long as the panel.
class NewTimerSection final : public QWidget {
    Q_OBJECT
public:
    explicit NewTimerSection(TimerModel& model, QWidget* parent = nullptr);

    // The three fields read as C-locale numbers (an unreadable or non-finite one as 0): the
    // total in seconds when it is a positive finite number, else none.
    static std::optional<double> customDuration(const QString& hours, const QString& minutes,
                                                const QString& seconds);
    std::optional<double> customDuration() const;
    void startCustom();

    QLineEdit& nameField() const { return *name_; }
    QLineEdit& hoursField() const { return *hours_; }
    QLineEdit& minutesField() const { return *minutes_; }
    QLineEdit& secondsField() const { return *seconds_; }
    QToolButton& startButton() const { return *start_; }
    QList<QPushButton*> presetButtons() const { return presets_; }
    QPushButton& stopwatchButton() const { return *stopwatch_; }

private:
    void refresh();
    TimerModel& model_;
    QLineEdit* name_ = nullptr;
    QLineEdit* hours_ = nullptr;
    QLineEdit* minutes_ = nullptr;
    QLineEdit* seconds_ = nullptr;
    QToolButton* start_ = nullptr;
    QList<QPushButton*> presets_;
    QPushButton* stopwatch_ = nullptr;
};
