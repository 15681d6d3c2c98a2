#include "InputSounds/SoundSettingsSections.h"

#include "Floating/Look/PanelDecoration.h"
#include "Floating/Pieces/SettingsSections.h"
#include "Floating/StatusItems/SystemPrompt.h"
#include "InputSounds/InputSoundMonitor.h"
#include "InputSounds/InputSoundPlayer.h"
#include "InputSounds/InputSoundSettings.h"
#include "Platform/AudioOutput.h"
#include "Platform/Permissions.h"
#include "Platform/Platform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int sliderSteps = 100;

template <typename Enum>
QComboBox* picker(const QList<Enum>& cases, QString (*title)(Enum), QWidget* parent)
{
    auto* box = new QComboBox(parent);
    for (Enum value : cases)
        box->addItem(title(value));
    return box;
}

// A style picker with its Preview button beside it.
QWidget* styleRow(QComboBox* styles, QPushButton*& preview, const QString& help, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(styles, 1);
    preview = new QPushButton(QStringLiteral("Preview"), row);
    preview->setToolTip(help);
    layout->addWidget(preview);
    return row;
}

QFormLayout* formOf(QWidget* widget)
{
    auto* form = new QFormLayout(widget);
    form->setContentsMargins(0, 0, 0, 0);
    return form;
}

} // namespace

// SoundVolumeRow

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

// KeyboardSoundSection

bool KeyboardSoundSection::canHearKeys()
{
    auto& permissions = Platform::permissions();
    return permissions.isAccessibilityTrusted() || permissions.isInputMonitoringGranted();
}

KeyboardSoundSection::KeyboardSoundSection(InputSoundSettings& settings, bool withVolume,
                                           QWidget* parent)
    : QWidget(parent), settings_(settings), form_(formOf(this)),
      mode_(picker<InputSoundMode>(InputSoundNames::modes(), &InputSoundNames::title, this)),
      style_(picker<KeyboardSoundStyle>(InputSoundNames::keyboardStyles(), &InputSoundNames::title,
                                        this)),
      canHearKeys_(canHearKeys()), lastMode_(static_cast<int>(settings.keyboardMode()))
{
    mode_->setToolTip(
        QStringLiteral("A soft tick as you type. Tolvane Only: in Tolvane's own windows. "
                       "Systemwide: in every app. Tolvane hears that a key was pressed, never "
                       "what was typed."));
    form_->addRow(QStringLiteral("Keyboard sounds"), mode_);
    style_->setAccessibleName(QStringLiteral("Keyboard sound"));
    form_->addRow(
        QStringLiteral("Keyboard sound"),
        styleRow(style_, preview_, QStringLiteral("Hear a few keystrokes in this style"), this));
    PanelDecoration::testFrame(preview_, QStringLiteral("keyboard.preview"));
    if (withVolume) {
        volume_ = new SoundVolumeRow(settings_, this);
        form_->addRow(volume_);
    }

    permissionRows_ = new QWidget(this);
    auto* permissionLayout = new QVBoxLayout(permissionRows_);
    permissionLayout->setContentsMargins(0, 0, 0, 0);
    auto* note = new QLabel(
        QStringLiteral("Systemwide keyboard sounds need Input Monitoring (or Accessibility). "
                       "Tolvane hears only that a key was pressed — never what was typed."),
        permissionRows_);
    note->setWordWrap(true);
    note->setForegroundRole(QPalette::PlaceholderText);
    permissionLayout->addWidget(note);
    auto* buttons = new QHBoxLayout;
    allow_ = new QPushButton(QStringLiteral("Allow Input Monitoring…"), permissionRows_);
    auto* open = new QPushButton(QStringLiteral("Open Privacy Settings"), permissionRows_);
    buttons->addWidget(allow_);
    buttons->addWidget(open);
    buttons->addStretch();
    permissionLayout->addLayout(buttons);
    form_->addRow(permissionRows_);

    connect(mode_, &QComboBox::activated, this,
            [this](int i) { settings_.setKeyboardMode(InputSoundNames::modes().value(i)); });
    connect(style_, &QComboBox::activated, this, [this](int i) {
        settings_.setKeyboardStyle(InputSoundNames::keyboardStyles().value(i));
    });
    // A preview plays whatever the mode and the switch are, and turns no watching on.
    connect(preview_, &QPushButton::clicked, this,
            [this] { InputSoundPlayer::shared().preview(settings_.keyboardStyle()); });
    connect(allow_, &QPushButton::clicked, this, [this] {
        // The panels step aside before any permission prompt; a test run asks the system for
        // nothing.
        if (SystemPrompt::stepAside())
            Platform::permissions().requestInputMonitoring();
        recheckPermission();
    });
    connect(open, &QPushButton::clicked, this,
            [] { InputSoundMonitor::openInputMonitoringSettings(); });
    connect(&settings_, &InputSoundSettings::changed, this, [this] {
        const int mode = static_cast<int>(settings_.keyboardMode());
        if (mode != lastMode_) {
            lastMode_ = mode;
            canHearKeys_ = canHearKeys();
        }
        refresh();
    });
    recheck_.setInterval(permissionRecheckMilliseconds);
    connect(&recheck_, &QTimer::timeout, this, &KeyboardSoundSection::recheckPermission);
    refresh();
}

void KeyboardSoundSection::recheckPermission()
{
    const bool now = canHearKeys();
    if (now != canHearKeys_) {
        canHearKeys_ = now;
        refresh();
    }
}

void KeyboardSoundSection::refresh()
{
    const QSignalBlocker b1(mode_), b2(style_);
    mode_->setCurrentIndex(static_cast<int>(settings_.keyboardMode()));
    style_->setCurrentIndex(static_cast<int>(settings_.keyboardStyle()));
    permissionRows_->setVisible(
        showsPermissionRows(settings_.keyboardMode() == InputSoundMode::systemwide, canHearKeys_));
}

void KeyboardSoundSection::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The permission can change in the desktop at any time; look again while the rows show.
    recheck_.start();
}

void KeyboardSoundSection::hideEvent(QHideEvent* event)
{
    recheck_.stop();
    QWidget::hideEvent(event);
}

// MouseSoundSection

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

// SoundSettingsPage

SoundSettingsPage::SoundSettingsPage(Device device, InputSoundSettings& sounds,
                                     const std::function<QWidget*()>& floatingSection,
                                     QWidget* parent)
    : QWidget(parent)
{
    const bool keyboard = device == Device::keyboard;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);

    enable_ = SettingsSections::addModule(
        column, this,
        keyboard ? QStringLiteral("Enable Keyboard Sounds") : QStringLiteral("Enable Mouse Sounds"),
        keyboard ? QStringLiteral("The master switch. Off: keyboard sounds are silent and Keyboard "
                                  "isn't in Tolvane's navigation. On: the Keyboard utility's "
                                  "button turns them on and off as you like.")
                 : QStringLiteral("The master switch. Off: mouse sounds are silent and Mouse isn't "
                                  "in Tolvane's navigation. On: the Mouse utility's button turns "
                                  "them on and off as you like."),
        SettingsSections::Help::tooltip, nullptr,
        [keyboard, &sounds](bool on) {
            if (keyboard)
                sounds.setKeyboardEnabled(on);
            else
                sounds.setMouseEnabled(on);
        },
        nullptr);

    auto* section = new QGroupBox(
        keyboard ? QStringLiteral("Keyboard Sounds") : QStringLiteral("Mouse Sounds"), this);
    auto* sectionColumn = new QVBoxLayout(section);
    noOutput_ = new QLabel(noOutputText(device), section);
    noOutput_->setForegroundRole(QPalette::PlaceholderText);
    PanelDecoration::testFrame(noOutput_, keyboard ? QStringLiteral("keyboard.noOutput")
                                                   : QStringLiteral("mouse.noOutput"));
    sectionColumn->addWidget(noOutput_);
    if (keyboard) {
        keyboard_ = new KeyboardSoundSection(sounds, true, section);
        sectionColumn->addWidget(keyboard_);
    } else {
        mouse_ = new MouseSoundSection(sounds, true, section);
        sectionColumn->addWidget(mouse_);
    }
    column->addWidget(section);

    SettingsSections::addFloating(column, this, floatingSection, nullptr);
    column->addStretch(1);

    const auto refresh = [this, keyboard, &sounds] {
        const QSignalBlocker block(enable_);
        enable_->setChecked(keyboard ? sounds.keyboardEnabled() : sounds.mouseEnabled());
    };
    connect(&sounds, &InputSoundSettings::changed, this, refresh);
    refresh();

    // A device plugged in (or the sound server started) takes the note away, and back.
    const auto refreshOutput = [this] {
        noOutput_->setVisible(!Platform::audioOutput().hasOutputDevice());
    };
    Platform::audioOutput().watchOutputs(this, refreshOutput);
    refreshOutput();
}

QString SoundSettingsPage::noOutputText(Device device)
{
    return device == Device::keyboard
               ? QStringLiteral("No sound output on this computer: keyboard sounds can't be heard.")
               : QStringLiteral("No sound output on this computer: mouse sounds can't be heard.");
}
