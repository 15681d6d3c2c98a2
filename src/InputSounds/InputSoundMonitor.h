#pragma once

#include "InputSounds/SystemwideInputTaps.h"

#include <QObject>
#include <QPointer>

#include <optional>

class QTimer;

// Brings the input watching in line with the settings: in "Tolvane Only" an application event
// filter hears the presses that reach Tolvane's own windows; in "Systemwide" the platform's
// listen-only taps hear every app's. Each press becomes a sound request for the player; no
// event is changed, delayed or swallowed. Main thread only (the taps call the player from
// their own thread).
class InputSoundMonitor final : public QObject {
    Q_OBJECT
public:
    static constexpr int retryMilliseconds = 3000;

    static InputSoundMonitor& shared();

    // Called on every mode and switch change, once after launch, and by the retry timer.
    void apply();
    static void openInputMonitoringSettings();

    bool isListeningSystemwideKeys() const { return taps_.isListening(true); }
    bool isListeningSystemwideMouse() const { return taps_.isListening(false); }
    bool hasLocalKeys() const { return localKeys_; }
    bool hasLocalMouse() const { return localMouse_; }
    // The 3 s re-check while systemwide keys wait for a permission.
    bool isRetrying() const;
    // How often `apply` ran (only grows).
    int applyCount() const { return applyCount_; }

    // The sound rules' key code of a key Qt reports, or none for a modifier.
    static std::optional<int> keyCode(int qtKey);
    // Whether the event is a mouse-button press, the one mouse event that clicks: releases,
    // drags, movement, the wheel and modifier keys stay silent.
    static bool clicks(const QEvent& event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    InputSoundMonitor() = default;
    void setLocal(bool keys, bool mouse);

    SystemwideInputTaps taps_;
    QPointer<QTimer> retry_;
    bool localKeys_ = false;
    bool localMouse_ = false;
    bool filtering_ = false;
    int applyCount_ = 0;
};
