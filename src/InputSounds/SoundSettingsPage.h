#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class InputSoundSettings;
class KeyboardSoundSection;
class MouseSoundSection;
class QCheckBox;
class QLabel;

// The Keyboard and Mouse pages of the settings window: the tool's master switch, its sound
// section and the floating tool's section (handed in by the app).
class SoundSettingsPage : public QWidget {
    Q_OBJECT
public:
    enum class Device { keyboard, mouse };
    SoundSettingsPage(Device device, InputSoundSettings& sounds,
                      const std::function<QWidget*()>& floatingSection, QWidget* parent = nullptr);
    QCheckBox& enableSwitch() const { return *enable_; }
    KeyboardSoundSection* keyboardSection() const { return keyboard_; }
    MouseSoundSection* mouseSection() const { return mouse_; }
    // The one line shown while the system has no output to play to.
    QLabel& noOutputNote() const { return *noOutput_; }
    static QString noOutputText(Device device);

private:
    QCheckBox* enable_;
    QLabel* noOutput_;
    KeyboardSoundSection* keyboard_ = nullptr;
    MouseSoundSection* mouse_ = nullptr;
};
