#pragma once

#include "InputSounds/KeyboardSoundSection.h"
#include "InputSounds/MouseSoundSection.h"
#include "InputSounds/SoundVolumeRow.h"

#include <QWidget>

class QComboBox;
class QPushButton;
class QSlider;

// The Sounds section of the General pane: the keyboard and mouse rows of the Keyboard and
// Mouse pages (modes, styles with their previews, the permission note) and the one volume
// shared by both, over the shared input-sound settings.
class InputSoundSettingsSection final : public QWidget {
    Q_OBJECT
public:
    static constexpr int permissionRecheckMilliseconds =
        KeyboardSoundSection::permissionRecheckMilliseconds;

    explicit InputSoundSettingsSection(QWidget* parent = nullptr);

    static bool volumeEnabled(bool keyboardOff, bool mouseOff)
    {
        return SoundVolumeRow::isEnabledFor(keyboardOff, mouseOff);
    }
    static bool showsPermissionRows(bool keyboardSystemwide, bool canHearKeys)
    {
        return KeyboardSoundSection::showsPermissionRows(keyboardSystemwide, canHearKeys);
    }
    static bool canHearKeys() { return KeyboardSoundSection::canHearKeys(); }

    QComboBox& keyboardModePicker() const { return keyboard_->modePicker(); }
    QComboBox& keyboardStylePicker() const { return keyboard_->stylePicker(); }
    QComboBox& mouseModePicker() const { return mouse_->modePicker(); }
    QComboBox& mouseStylePicker() const { return mouse_->stylePicker(); }
    QWidget& volumeRow() const { return *volume_; }
    QSlider& volumeSlider() const { return volume_->slider(); }
    QWidget& permissionRows() const { return keyboard_->permissionRows(); }
    QPushButton& keyboardPreviewButton() const { return keyboard_->previewButton(); }
    bool isRecheckingPermission() const { return keyboard_->isRecheckingPermission(); }
    void recheckPermission() { keyboard_->recheckPermission(); }

private:
    KeyboardSoundSection* keyboard_;
    MouseSoundSection* mouse_;
    SoundVolumeRow* volume_;
};
