#pragma once

#include <QTimer>
#include <QWidget>

#include <functional>

class InputSoundSettings;
class QCheckBox;
class QComboBox;
class QFormLayout;
class QLabel;
class QPushButton;
class QSlider;

// The volume shared by keyboard and mouse sounds: a slider from 0 to 1, off while both modes
// are off (the master switches play no part).
class SoundVolumeRow final : public QWidget {
    Q_OBJECT
public:
    explicit SoundVolumeRow(InputSoundSettings& settings, QWidget* parent = nullptr);
    static bool isEnabledFor(bool keyboardOff, bool mouseOff) { return !(keyboardOff && mouseOff); }
    QSlider& slider() const { return *slider_; }

private:
    void refresh();
    InputSoundSettings& settings_;
    QSlider* slider_;
};

// The keyboard sound rows: where the sounds play, the style with its preview, optionally the
// volume, and — while systemwide keyboard sounds cannot hear keys — a note with the buttons
// that ask for the permission. The permission is tested again every 2 s while shown and at
// every mode change.
class KeyboardSoundSection final : public QWidget {
    Q_OBJECT
public:
    static constexpr int permissionRecheckMilliseconds = 2000;

    explicit KeyboardSoundSection(InputSoundSettings& settings, bool withVolume = true,
                                  QWidget* parent = nullptr);
    static bool canHearKeys();
    static bool showsPermissionRows(bool keyboardSystemwide, bool canHear)
    {
        return keyboardSystemwide && !canHear;
    }

    QFormLayout& form() const { return *form_; }
    QComboBox& modePicker() const { return *mode_; }
    QComboBox& stylePicker() const { return *style_; }
    QPushButton& previewButton() const { return *preview_; }
    QPushButton& allowButton() const { return *allow_; }
    QWidget& permissionRows() const { return *permissionRows_; }
    SoundVolumeRow* volumeRow() const { return volume_; }
    bool isRecheckingPermission() const { return recheck_.isActive(); }
    // One test of the permission, as the 2 s re-check does.
    void recheckPermission();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void refresh();
    InputSoundSettings& settings_;
    QFormLayout* form_;
    QComboBox* mode_;
    QComboBox* style_;
    QPushButton* preview_ = nullptr;
    QPushButton* allow_ = nullptr;
    SoundVolumeRow* volume_ = nullptr;
    QWidget* permissionRows_;
    bool canHearKeys_;
    int lastMode_;
    QTimer recheck_;
};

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

class KeyboardSettings final : public SoundSettingsPage {
    Q_OBJECT
public:
    KeyboardSettings(InputSoundSettings& sounds, const std::function<QWidget*()>& floatingSection,
                     QWidget* parent = nullptr)
        : SoundSettingsPage(Device::keyboard, sounds, floatingSection, parent)
    {}
};

class MouseSettings final : public SoundSettingsPage {
    Q_OBJECT
public:
    MouseSettings(InputSoundSettings& sounds, const std::function<QWidget*()>& floatingSection,
                  QWidget* parent = nullptr)
        : SoundSettingsPage(Device::mouse, sounds, floatingSection, parent)
    {}
};
