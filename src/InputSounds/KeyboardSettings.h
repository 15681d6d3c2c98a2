#pragma once

#include "InputSounds/SoundSettingsPage.h"

// The Keyboard page of the settings window.
class KeyboardSettings final : public SoundSettingsPage {
    Q_OBJECT
public:
    KeyboardSettings(InputSoundSettings& sounds, const std::function<QWidget*()>& floatingSection,
                     QWidget* parent = nullptr)
        : SoundSettingsPage(Device::keyboard, sounds, floatingSection, parent)
    {}
};
