#pragma once

#include "InputSounds/SoundUtility.h"

#include <QWidget>

class InputSoundSettings;
class SoundUtilityButton;

// The floating Keyboard or Mouse panel: a title row (title capsule, opening position, close)
// over one big button that turns the utility's sounds on and off and one that opens its
// settings page. It shows the mode, whoever changes it; it never changes the master switch.
class FloatingSoundUtilityView final : public QWidget {
    Q_OBJECT
public:
    static constexpr int titleRowWidth = 260;

    FloatingSoundUtilityView(SoundUtility kind, InputSoundSettings& sounds,
                             QWidget* parent = nullptr);

    SoundUtilityButton& toggleButton() const { return *toggle_; }
    SoundUtilityButton& settingsButton() const { return *settings_; }
    QWidget& buttonRow() const { return *buttons_; }

private:
    QWidget* header();
    void refresh();

    SoundUtility kind_;
    InputSoundSettings& sounds_;
    QWidget* buttons_ = nullptr;
    SoundUtilityButton* toggle_ = nullptr;
    SoundUtilityButton* settings_ = nullptr;
};
