#pragma once

#include <QTimer>
#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;
class QSlider;

// The Sounds section of the General pane: keyboard and mouse sound modes and styles with their
// previews, the volume, and the note and buttons shown while systemwide keyboard sounds cannot
// hear keys. It edits the shared input-sound settings in place.
class InputSoundSettingsSection final : public QWidget {
    Q_OBJECT
public:
    static constexpr int permissionRecheckMilliseconds = 2000;

    explicit InputSoundSettingsSection(QWidget* parent = nullptr);

    // The volume row is off while both modes are; the permission rows show while systemwide
    // keyboard sounds cannot hear keys.
    static bool volumeEnabled(bool keyboardOff, bool mouseOff)
    {
        return !(keyboardOff && mouseOff);
    }
    static bool showsPermissionRows(bool keyboardSystemwide, bool canHearKeys)
    {
        return keyboardSystemwide && !canHearKeys;
    }
    static bool canHearKeys();

    QComboBox& keyboardModePicker() const { return *keyboardMode_; }
    QComboBox& keyboardStylePicker() const { return *keyboardStyle_; }
    QComboBox& mouseModePicker() const { return *mouseMode_; }
    QComboBox& mouseStylePicker() const { return *mouseStyle_; }
    QWidget& volumeRow() const { return *volumeRow_; }
    QSlider& volumeSlider() const { return *volume_; }
    QWidget& permissionRows() const { return *permissionRows_; }
    QPushButton& keyboardPreviewButton() const { return *keyboardPreview_; }
    bool isRecheckingPermission() const { return recheck_.isActive(); }
    // One read of the permission, as the 2 s re-check does.
    void recheckPermission();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void refresh();

    QComboBox* keyboardMode_ = nullptr;
    QComboBox* keyboardStyle_ = nullptr;
    QComboBox* mouseMode_ = nullptr;
    QComboBox* mouseStyle_ = nullptr;
    QPushButton* keyboardPreview_ = nullptr;
    QWidget* volumeRow_ = nullptr;
    QSlider* volume_ = nullptr;
    QWidget* permissionRows_ = nullptr;
    bool canHearKeys_ = true;
    QTimer recheck_;
};
