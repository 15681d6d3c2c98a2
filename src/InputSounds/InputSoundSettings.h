#pragma once

#include "InputSounds/InputSoundTypes.h"

#include <QObject>

namespace Platform {
class UserDefaults;
}

// The input-sound settings: both modes, both tool switches, both styles and the shared volume,
// each under its "inputSounds." key. It reads its keys once when built and writes a key on
// every assignment; a mode or switch re-applies the monitor, a style or the volume goes to the
// player. Edited by the Keyboard and Mouse pages and panels, the General pane and the
// navigation. Main thread only.
class InputSoundSettings final : public QObject {
    Q_OBJECT
public:
    static InputSoundSettings& shared();
    // Over `defaults`, or the standard suite of the installed store when null.
    explicit InputSoundSettings(Platform::UserDefaults* defaults = nullptr);
    // Reads the keys again, as a new object would (tests install fresh defaults).
    void reload();

    InputSoundMode keyboardMode() const { return keyboardMode_; }
    bool keyboardEnabled() const { return keyboardEnabled_; }
    InputSoundMode mouseMode() const { return mouseMode_; }
    bool mouseEnabled() const { return mouseEnabled_; }
    KeyboardSoundStyle keyboardStyle() const { return keyboardStyle_; }
    MouseSoundStyle mouseStyle() const { return mouseStyle_; }
    double volume() const { return volume_; }

    void setKeyboardMode(InputSoundMode mode);
    void setKeyboardEnabled(bool on);
    void setMouseMode(InputSoundMode mode);
    void setMouseEnabled(bool on);
    void setKeyboardStyle(KeyboardSoundStyle style);
    void setMouseStyle(MouseSoundStyle style);
    void setVolume(double volume);

    // On while the stored mode is not off (the tool switch is not consulted). Turning one on
    // restores its last mode that was on, or systemwide when there is none.
    bool keyboardSoundsOn() const { return keyboardMode_ != InputSoundMode::off; }
    bool mouseSoundsOn() const { return mouseMode_ != InputSoundMode::off; }
    void setKeyboardSoundsOn(bool on);
    void setMouseSoundsOn(bool on);

    // The mode that takes effect: the stored one while its switch is on, else off.
    InputSoundMode keyboardModeInEffect() const
    {
        return keyboardEnabled_ ? keyboardMode_ : InputSoundMode::off;
    }
    InputSoundMode mouseModeInEffect() const
    {
        return mouseEnabled_ ? mouseMode_ : InputSoundMode::off;
    }

signals:
    // Any property changed value.
    void changed();

private:
    Platform::UserDefaults& defaults() const;
    void storeMode(const QString& device, InputSoundMode mode);
    InputSoundMode lastOnMode(const QString& device) const;

    Platform::UserDefaults* defaults_;
    InputSoundMode keyboardMode_ = InputSoundMode::off;
    bool keyboardEnabled_ = true;
    InputSoundMode mouseMode_ = InputSoundMode::off;
    bool mouseEnabled_ = true;
    KeyboardSoundStyle keyboardStyle_ = KeyboardSoundStyle::original;
    MouseSoundStyle mouseStyle_ = MouseSoundStyle::original;
    double volume_ = 0.5;
};
