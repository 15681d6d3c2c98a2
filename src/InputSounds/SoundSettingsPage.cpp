#include "InputSounds/SoundSettingsPage.h"

#include "Floating/Panels/PanelDecoration.h"
#include "Floating/Pieces/SettingsSections.h"
#include "InputSounds/InputSoundSettings.h"
#include "InputSounds/KeyboardSoundSection.h"
#include "InputSounds/MouseSoundSection.h"
#include "Platform/AudioOutput.h"
#include "Platform/Platform.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

SoundSettingsPage::SoundSettingsPage(Device device, InputSoundSettings& sounds,
                                     const std::function<QWidget*()>& floatingSection,
                                     QWidget* parent)
    : QWidget(parent)
{
    const bool keyboard = device == Device::keyboard;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);

    enable_ = SettingsSections::addModule(
        column, this,
        keyboard ? QStringLiteral("Enable Keyboard Sounds") : QStringLiteral("Enable Mouse Sounds"),
        keyboard ? QStringLiteral("The master switch. Off: keyboard sounds are silent and Keyboard "
                                  "isn't in Tolvane's navigation. On: the Keyboard utility's "
                                  "button turns them on and off as you like.")
                 : QStringLiteral("The master switch. Off: mouse sounds are silent and Mouse isn't "
                                  "in Tolvane's navigation. On: the Mouse utility's button turns "
                                  "them on and off as you like."),
        SettingsSections::Help::tooltip, nullptr,
        [keyboard, &sounds](bool on) {
            if (keyboard)
                sounds.setKeyboardEnabled(on);
            else
                sounds.setMouseEnabled(on);
        },
        nullptr);

    auto* section = new QGroupBox(
        keyboard ? QStringLiteral("Keyboard Sounds") : QStringLiteral("Mouse Sounds"), this);
    auto* sectionColumn = new QVBoxLayout(section);
    noOutput_ = new QLabel(noOutputText(device), section);
    noOutput_->setForegroundRole(QPalette::PlaceholderText);
    PanelDecoration::testFrame(noOutput_, keyboard ? QStringLiteral("keyboard.noOutput")
                                                   : QStringLiteral("mouse.noOutput"));
    sectionColumn->addWidget(noOutput_);
    if (keyboard) {
        keyboard_ = new KeyboardSoundSection(sounds, true, section);
        sectionColumn->addWidget(keyboard_);
    } else {
        mouse_ = new MouseSoundSection(sounds, true, section);
        sectionColumn->addWidget(mouse_);
    }
    column->addWidget(section);

    SettingsSections::addFloating(column, this, floatingSection, nullptr);
    column->addStretch(1);

    const auto refresh = [this, keyboard, &sounds] {
        const QSignalBlocker block(enable_);
        enable_->setChecked(keyboard ? sounds.keyboardEnabled() : sounds.mouseEnabled());
    };
    connect(&sounds, &InputSoundSettings::changed, this, refresh);
    refresh();

    // A device plugged in (or the sound server started) takes the note away, and back.
    const auto refreshOutput = [this] {
        noOutput_->setVisible(!Platform::audioOutput().hasOutputDevice());
    };
    Platform::audioOutput().watchOutputs(this, refreshOutput);
    refreshOutput();
}

QString SoundSettingsPage::noOutputText(Device device)
{
    return device == Device::keyboard
               ? QStringLiteral("No sound output on this computer: keyboard sounds can't be heard.")
               : QStringLiteral("No sound output on this computer: mouse sounds can't be heard.");
}
