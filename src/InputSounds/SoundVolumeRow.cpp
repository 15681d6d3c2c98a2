#include "InputSounds/SoundVolumeRow.h"

#include "InputSounds/InputSoundSettings.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>

#include <cmath>

namespace {

constexpr int sliderSteps = 100;

} // namespace

SoundVolumeRow::SoundVolumeRow(InputSoundSettings& settings, QWidget* parent)
    : QWidget(parent), settings_(settings)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("Volume"), this));
    slider_ = new QSlider(Qt::Horizontal, this);
    slider_->setRange(0, sliderSteps);
    slider_->setMaximumWidth(200);
    slider_->setAccessibleName(QStringLiteral("Volume"));
    layout->addWidget(slider_);
    layout->addStretch();
    setToolTip(QStringLiteral("Shared by keyboard and mouse sounds"));
    connect(slider_, &QSlider::valueChanged, this,
            [this](int v) { settings_.setVolume(static_cast<double>(v) / sliderSteps); });
    connect(&settings_, &InputSoundSettings::changed, this, &SoundVolumeRow::refresh);
    refresh();
}

void SoundVolumeRow::refresh()
{
    const QSignalBlocker block(slider_);
    slider_->setValue(static_cast<int>(std::lround(settings_.volume() * sliderSteps)));
    setEnabled(isEnabledFor(settings_.keyboardMode() == InputSoundMode::off,
                            settings_.mouseMode() == InputSoundMode::off));
}
