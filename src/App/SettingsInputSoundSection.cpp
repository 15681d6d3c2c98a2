#include "App/SettingsInputSoundSection.h"

#include "InputSounds/InputSoundSettings.h"

#include <QVBoxLayout>

InputSoundSettingsSection::InputSoundSettingsSection(QWidget* parent) : QWidget(parent)
{
    auto& settings = InputSoundSettings::shared();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    keyboard_ = new KeyboardSoundSection(settings, false, this);
    mouse_ = new MouseSoundSection(settings, false, this);
    volume_ = new SoundVolumeRow(settings, this);
    column->addWidget(keyboard_);
    column->addWidget(mouse_);
    column->addWidget(volume_);
}
