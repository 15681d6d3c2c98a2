#pragma once

#include <QTimer>
#include <QWidget>

class InputSoundSettings;
class QComboBox;
class QFormLayout;
class QPushButton;
class SoundVolumeRow;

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
