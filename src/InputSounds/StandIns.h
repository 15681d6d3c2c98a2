#pragma once

// Stand-ins for input sounds until they are built: the shared settings with their keys, the
// monitor that applies the modes and the player's previews.

#include <QList>
#include <QObject>
#include <QString>

enum class InputSoundMode { off, tolvaneOnly, systemwide };
enum class KeyboardSoundStyle {
    original,
    typewriter,
    electricTypewriter,
    mechanical,
    softMechanical,
    laptop,
    minimal
};
enum class MouseSoundStyle { original, classic, soft, mechanical };

namespace InputSoundNames {
const QList<InputSoundMode>& modes();
QString rawValue(InputSoundMode mode);
QString title(InputSoundMode mode);
const QList<KeyboardSoundStyle>& keyboardStyles();
QString rawValue(KeyboardSoundStyle style);
QString title(KeyboardSoundStyle style);
const QList<MouseSoundStyle>& mouseStyles();
QString rawValue(MouseSoundStyle style);
QString title(MouseSoundStyle style);
} // namespace InputSoundNames

class InputSoundMonitor {
public:
    static InputSoundMonitor& shared();
    // Installs or removes the monitors the current sound modes ask for.
    void apply();
    static void openInputMonitoringSettings();
};

class InputSoundPlayer {
public:
    static InputSoundPlayer& shared();
    void preview(KeyboardSoundStyle style);
    void preview(MouseSoundStyle style);
};

// The input-sound settings the General pane edits; each setter persists its key and re-applies.
class InputSoundSettings : public QObject {
    Q_OBJECT
public:
    static InputSoundSettings& shared();
    // Reads the keys again (tests install fresh defaults).
    void reload();

    InputSoundMode keyboardMode() const { return keyboardMode_; }
    InputSoundMode mouseMode() const { return mouseMode_; }
    KeyboardSoundStyle keyboardStyle() const { return keyboardStyle_; }
    MouseSoundStyle mouseStyle() const { return mouseStyle_; }
    double volume() const { return volume_; }
    void setKeyboardMode(InputSoundMode mode);
    void setMouseMode(InputSoundMode mode);
    void setKeyboardStyle(KeyboardSoundStyle style);
    void setMouseStyle(MouseSoundStyle style);
    void setVolume(double volume);

    // The master switches of the keyboard-sound and mouse-sound tools (always on until the
    // tools exist).
    bool keyboardEnabled() const { return true; }
    bool mouseEnabled() const { return true; }
    // A utility is on while its mode is not off; switching one on restores its last mode
    // that was on ("inputSounds.<utility>LastOnMode", systemwide when absent or unknown).
    bool keyboardSoundsOn() const { return keyboardMode_ != InputSoundMode::off; }
    bool mouseSoundsOn() const { return mouseMode_ != InputSoundMode::off; }
    void setKeyboardSoundsOn(bool on);
    void setMouseSoundsOn(bool on);

signals:
    void changed();

private:
    InputSoundSettings();
    InputSoundMode keyboardMode_ = InputSoundMode::off;
    InputSoundMode mouseMode_ = InputSoundMode::off;
    KeyboardSoundStyle keyboardStyle_ = KeyboardSoundStyle::original;
    MouseSoundStyle mouseStyle_ = MouseSoundStyle::original;
    double volume_ = 0.5;
};
