#pragma once

#include "TimerKit/TimerSession.h"

#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <optional>

class FloatingTimerState;
class LabeledTimerButton;
class QAbstractButton;
class QKeyEvent;
class QLabel;
class SavePresetCard;
class TimerDial;
class TimerMenuBar;
class TimerModel;
class TimerSetupCard;

// The floating timer tool: the window controls, then one 320-point column of the dial, the
// Reset and main buttons, the row of menus and, below them, the setup card, the save-preset
// card or a one-line bar that brings the setup back. It keeps nothing of its own: what it
// shows comes from the shared state and the timer model, and every action goes through the
// state. While its panel shows a running session it redraws four times a second; with
// nothing running, or hidden, nothing runs.
class FloatingTimerView final : public QWidget {
    Q_OBJECT
public:
    static constexpr int columnWidth = 320;
    static constexpr int refreshMilliseconds = 250;

    // The main button for the focused session at `now`.
    struct MainButton {
        QString title;
        QString systemImage;
        QString help;
        bool enabled = false;
        friend bool operator==(const MainButton&, const MainButton&) = default;
    };
    static MainButton mainButton(const std::optional<TimerKit::TimerSession>& session, double now,
                                 bool stopwatchMode, double setupDuration);
    enum class Card { setup, savePreset, collapsedBar };

    FloatingTimerView(TimerModel& model, FloatingTimerState& state, QWidget* parent = nullptr);

    // The keys of the timer's panel: the save card's Escape and Return while it is open, else
    // the state's Space and R.
    bool handleKey(const QKeyEvent& event);
    // One redraw from the current instant (the 0.25 s timeline runs it).
    void refresh();
    // Focuses the most urgent session when nothing (or a removed session) is focused.
    void focusMostUrgent();

    Card card() const { return card_; }
    TimerDial& dial() const { return *dial_; }
    LabeledTimerButton& resetButton() const { return *reset_; }
    LabeledTimerButton& mainButton() const { return *main_; }
    TimerMenuBar& menuBar() const { return *menuBar_; }
    // The line that says the timers wait for room on the disk; shown only while they do.
    QLabel& unsavedLabel() const { return *unsaved_; }
    TimerSetupCard* setupCard() const;
    SavePresetCard* savePresetCard() const;
    QAbstractButton* collapsedBar() const;
    const QTimer& timeline() const { return timeline_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void chooseCard();

    TimerModel& model_;
    FloatingTimerState& state_;
    TimerDial* dial_ = nullptr;
    LabeledTimerButton* reset_ = nullptr;
    LabeledTimerButton* main_ = nullptr;
    QLabel* unsaved_ = nullptr;
    TimerMenuBar* menuBar_ = nullptr;
    QWidget* cardArea_ = nullptr;
    Card card_ = Card::setup;
    QPointer<TimerSetupCard> setupCard_;
    QPointer<SavePresetCard> saveCard_;
    QPointer<QAbstractButton> collapsedBar_;
    QTimer timeline_;
    bool refreshing_ = false;
};
