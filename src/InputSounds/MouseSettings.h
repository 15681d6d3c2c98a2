#pragma once

#include "InputSounds/SoundSettingsPage.h"

// The Mouse page of the settings window.
class MouseSettings final : public SoundSettingsPage {
    Q_OBJECT
public:
    MouseSettings(InputSoundSettings& sounds, const std::function<QWidget*()>& floatingSection,
                  QWidget* parent = nullptr)
        : SoundSettingsPage(Device::mouse, sounds, floatingSection, parent)
    {}
};
