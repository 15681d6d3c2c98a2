#include "InputSounds/KeyboardSoundSection.h"

#include "Floating/Panels/PanelDecoration.h"
#include "Floating/Panels/SystemPrompt.h"
#include "InputSounds/InputSoundMonitor.h"
#include "InputSounds/InputSoundPlayer.h"
#include "InputSounds/InputSoundSettings.h"
#include "InputSounds/SoundPickerRows.h"
#include "InputSounds/SoundVolumeRow.h"
#include "Platform/Permissions.h"
#include "Platform/Platform.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

using SoundPickerRows::formOf;
using SoundPickerRows::picker;
using SoundPickerRows::styleRow;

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
        // The panels step aside before a permission prompt that shows; a test run asks the
        // system for nothing.
        if (SystemPrompt::stepAside(Platform::permissions().inputMonitoringRequestShows()))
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
