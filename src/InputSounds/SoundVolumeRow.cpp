#include "InputSounds/SoundVolumeRow.h"

#include "InputSounds/InputSoundSettings.h"

#include <QEvent>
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
    title_ = new QLabel(QStringLiteral("Volume"), this);
    layout->addWidget(title_);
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
    keepTitleReadable();
}

void SoundVolumeRow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The row is built before it joins its window, whose palette follows the desktop's
    // appearance: the title's colour follows each palette it is given.
    if (event->type() == QEvent::PaletteChange)
        keepTitleReadable();
}

void SoundVolumeRow::keepTitleReadable()
{
    // Off, the row still says what it is: its title turns secondary, as readable as any
    // secondary text, where the toolkit's disabled text would all but vanish; the slider
    // shows the row is off.
    const QColor secondary = palette().color(QPalette::Active, QPalette::PlaceholderText);
    QPalette titlePalette = title_->palette();
    if (titlePalette.color(QPalette::Disabled, QPalette::WindowText) == secondary)
        return;
    titlePalette.setColor(QPalette::Disabled, QPalette::WindowText, secondary);
    title_->setPalette(titlePalette);
}

void SoundVolumeRow::refresh()
{
    const QSignalBlocker block(slider_);
    slider_->setValue(static_cast<int>(std::lround(settings_.volume() * sliderSteps)));
    setEnabled(isEnabledFor(settings_.keyboardMode() == InputSoundMode::off,
                            settings_.mouseMode() == InputSoundMode::off));
}
