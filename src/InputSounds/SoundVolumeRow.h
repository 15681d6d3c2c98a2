#pragma once

#include <QWidget>

class InputSoundSettings;
class QLabel;
class QSlider;

// The volume shared by keyboard and mouse sounds: a slider from 0 to 1, off while both modes
// are off (the master switches play no part).
class SoundVolumeRow final : public QWidget {
    Q_OBJECT
public:
    explicit SoundVolumeRow(InputSoundSettings& settings, QWidget* parent = nullptr);
    static bool isEnabledFor(bool keyboardOff, bool mouseOff) { return !(keyboardOff && mouseOff); }
    QSlider& slider() const { return *slider_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void refresh();
    void keepTitleReadable();
    InputSoundSettings& settings_;
    QLabel* title_;
    QSlider* slider_;
};
