#include "InputSounds/MouseSoundSection.h"

#include "Floating/Panels/PanelDecoration.h"
#include "InputSounds/InputSoundPlayer.h"
#include "InputSounds/InputSoundSettings.h"
#include "InputSounds/SoundPickerRows.h"
#include "InputSounds/SoundVolumeRow.h"

#include <QComboBox>
#include <QFormLayout>
#include <QPushButton>
#include <QSignalBlocker>

using SoundPickerRows::formOf;
using SoundPickerRows::picker;
using SoundPickerRows::styleRow;

MouseSoundSection::MouseSoundSection(InputSoundSettings& settings, bool withVolume, QWidget* parent)
    : QWidget(parent), settings_(settings), form_(formOf(this)),
      mode_(picker<InputSoundMode>(InputSoundNames::modes(), &InputSoundNames::title, this)),
      style_(picker<MouseSoundStyle>(InputSoundNames::mouseStyles(), &InputSoundNames::title, this))
{
    mode_->setToolTip(
        QStringLiteral("A soft click for each mouse button press — not while dragging."));
    form_->addRow(QStringLiteral("Mouse sounds"), mode_);
    style_->setAccessibleName(QStringLiteral("Mouse sound"));
    form_->addRow(QStringLiteral("Mouse sound"),
                  styleRow(style_, preview_,
                           QStringLiteral("Hear a click and a double-click in this style"), this));
    PanelDecoration::testFrame(preview_, QStringLiteral("mouse.preview"));
    if (withVolume) {
        volume_ = new SoundVolumeRow(settings_, this);
        form_->addRow(volume_);
    }
    connect(mode_, &QComboBox::activated, this,
            [this](int i) { settings_.setMouseMode(InputSoundNames::modes().value(i)); });
    connect(style_, &QComboBox::activated, this,
            [this](int i) { settings_.setMouseStyle(InputSoundNames::mouseStyles().value(i)); });
    connect(preview_, &QPushButton::clicked, this,
            [this] { InputSoundPlayer::shared().preview(settings_.mouseStyle()); });
    connect(&settings_, &InputSoundSettings::changed, this, &MouseSoundSection::refresh);
    refresh();
}

void MouseSoundSection::refresh()
{
    const QSignalBlocker b1(mode_), b2(style_);
    mode_->setCurrentIndex(static_cast<int>(settings_.mouseMode()));
    style_->setCurrentIndex(static_cast<int>(settings_.mouseStyle()));
}
