#pragma once

#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QToolButton;
class TimerModel;

// The Timer page of the settings window: the module switch, the floating tool's section (only
// where the app hands one in: the shipping app and prototype launches) and the notification
// sound. Every control writes the model at once and follows it when it changes elsewhere; the
// pane keeps nothing of its own.
class TimerSettings final : public QWidget {
    Q_OBJECT
public:
    struct Hooks {
        // Shows or hides the per-tool menu-bar icons again after the module switch changed.
        std::function<void()> applyVisibility;
        // The floating tool's section, or none in runs that have no floating timer.
        std::function<QWidget*()> floatingSection;
    };
    TimerSettings(TimerModel& model, Hooks hooks, QWidget* parent = nullptr);

    QCheckBox& enableSwitch() const { return *enable_; }
    QCheckBox& soundSwitch() const { return *sound_; }
    QComboBox& soundPicker() const { return *picker_; }
    QWidget& soundRow() const { return *soundRow_; }
    QToolButton& previewButton() const { return *preview_; }
    // The section titles in order ("Module", maybe the floating tool's, "Notifications").
    QStringList sectionTitles() const;

private:
    void refresh();

    TimerModel& model_;
    Hooks hooks_;
    QList<QGroupBox*> sections_;
    QCheckBox* enable_ = nullptr;
    QCheckBox* sound_ = nullptr;
    QWidget* soundRow_ = nullptr;
    QComboBox* picker_ = nullptr;
    QToolButton* preview_ = nullptr;
};
