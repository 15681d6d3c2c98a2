#pragma once

#include <QWidget>

class InputSoundSettings;
class QComboBox;
class QFormLayout;
class QPushButton;
class SoundVolumeRow;

// The mouse sound rows: mode, style with its preview and optionally the volume. Clicks need no
// permission, so there is no warning here.
class MouseSoundSection final : public QWidget {
    Q_OBJECT
public:
    explicit MouseSoundSection(InputSoundSettings& settings, bool withVolume = true,
                               QWidget* parent = nullptr);
    QFormLayout& form() const { return *form_; }
    QComboBox& modePicker() const { return *mode_; }
    QComboBox& stylePicker() const { return *style_; }
    QPushButton& previewButton() const { return *preview_; }
    SoundVolumeRow* volumeRow() const { return volume_; }

private:
    void refresh();
    InputSoundSettings& settings_;
    QFormLayout* form_;
    QComboBox* mode_;
    QComboBox* style_;
    QPushButton* preview_ = nullptr;
    SoundVolumeRow* volume_ = nullptr;
};
