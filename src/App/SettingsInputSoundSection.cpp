#include "App/SettingsInputSoundSection.h"

#include "Floating/StatusItems/SystemPrompt.h"
#include "InputSounds/InputSoundMonitor.h"
#include "InputSounds/InputSoundPlayer.h"
#include "InputSounds/InputSoundSettings.h"
#include "Platform/Permissions.h"
#include "Platform/Platform.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

namespace {

template <typename Enum>
QComboBox* picker(const QList<Enum>& cases, QString (*title)(Enum), QWidget* parent)
{
    auto* box = new QComboBox(parent);
    for (Enum value : cases)
        box->addItem(title(value));
    return box;
}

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

} // namespace

bool InputSoundSettingsSection::canHearKeys()
{
    auto& permissions = Platform::permissions();
    return permissions.isInputMonitoringGranted() || permissions.isAccessibilityTrusted();
}

InputSoundSettingsSection::InputSoundSettingsSection(QWidget* parent) : QWidget(parent)
{
    using namespace InputSoundNames;
    auto& settings = InputSoundSettings::shared();
    auto* form = new QFormLayout(this);
    form->setContentsMargins(0, 0, 0, 0);

    keyboardMode_ = picker<InputSoundMode>(modes(), &InputSoundNames::title, this);
    keyboardMode_->setToolTip(
        QStringLiteral("A soft tick as you type. Tolvane Only: in Tolvane's own windows. "
                       "Systemwide: in every app (never while a password field is active)."));
    form->addRow(QStringLiteral("Keyboard sounds"), keyboardMode_);

    keyboardStyle_ = picker<KeyboardSoundStyle>(keyboardStyles(), &InputSoundNames::title, this);
    keyboardStyle_->setAccessibleName(QStringLiteral("Keyboard sound"));
    form->addRow(QString(), styleRow(keyboardStyle_, keyboardPreview_,
                                     QStringLiteral("Hear a few keystrokes in this style"), this));

    mouseMode_ = picker<InputSoundMode>(modes(), &InputSoundNames::title, this);
    mouseMode_->setToolTip(
        QStringLiteral("A soft click for each mouse button press — not while dragging."));
    form->addRow(QStringLiteral("Mouse sounds"), mouseMode_);

    QPushButton* mousePreview = nullptr;
    mouseStyle_ = picker<MouseSoundStyle>(mouseStyles(), &InputSoundNames::title, this);
    mouseStyle_->setAccessibleName(QStringLiteral("Mouse sound"));
    form->addRow(QString(),
                 styleRow(mouseStyle_, mousePreview,
                          QStringLiteral("Hear a click and a double-click in this style"), this));

    volumeRow_ = new QWidget(this);
    auto* volumeLayout = new QHBoxLayout(volumeRow_);
    volumeLayout->setContentsMargins(0, 0, 0, 0);
    volumeLayout->addWidget(new QLabel(QStringLiteral("Volume"), volumeRow_));
    volume_ = new QSlider(Qt::Horizontal, volumeRow_);
    volume_->setRange(0, 100);
    volume_->setMaximumWidth(200);
    volumeLayout->addWidget(volume_);
    volumeLayout->addStretch();
    form->addRow(volumeRow_);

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
    auto* allow = new QPushButton(QStringLiteral("Allow Input Monitoring…"), permissionRows_);
    auto* open = new QPushButton(QStringLiteral("Open Privacy Settings"), permissionRows_);
    buttons->addWidget(allow);
    buttons->addWidget(open);
    buttons->addStretch();
    permissionLayout->addLayout(buttons);
    form->addRow(permissionRows_);

    connect(keyboardMode_, &QComboBox::activated, this, [](int i) {
        InputSoundSettings::shared().setKeyboardMode(InputSoundNames::modes().value(i));
    });
    connect(mouseMode_, &QComboBox::activated, this, [](int i) {
        InputSoundSettings::shared().setMouseMode(InputSoundNames::modes().value(i));
    });
    connect(keyboardStyle_, &QComboBox::activated, this, [](int i) {
        InputSoundSettings::shared().setKeyboardStyle(InputSoundNames::keyboardStyles().value(i));
    });
    connect(mouseStyle_, &QComboBox::activated, this, [](int i) {
        InputSoundSettings::shared().setMouseStyle(InputSoundNames::mouseStyles().value(i));
    });
    connect(volume_, &QSlider::valueChanged, this,
            [](int v) { InputSoundSettings::shared().setVolume(v / 100.0); });
    connect(keyboardPreview_, &QPushButton::clicked, this, [] {
        InputSoundPlayer::shared().preview(InputSoundSettings::shared().keyboardStyle());
    });
    connect(mousePreview, &QPushButton::clicked, this,
            [] { InputSoundPlayer::shared().preview(InputSoundSettings::shared().mouseStyle()); });
    connect(allow, &QPushButton::clicked, this, [this] {
        // The panels step aside before any permission prompt can come up; a test run asks the
        // system for nothing.
        if (SystemPrompt::stepAside())
            Platform::permissions().requestInputMonitoring();
        recheckPermission();
    });
    connect(open, &QPushButton::clicked, this,
            [] { InputSoundMonitor::openInputMonitoringSettings(); });
    connect(&settings, &InputSoundSettings::changed, this, [this] {
        canHearKeys_ = canHearKeys();
        refresh();
    });

    recheck_.setInterval(permissionRecheckMilliseconds);
    connect(&recheck_, &QTimer::timeout, this, &InputSoundSettingsSection::recheckPermission);
    canHearKeys_ = canHearKeys();
    refresh();
}

void InputSoundSettingsSection::recheckPermission()
{
    const bool now = canHearKeys();
    if (now != canHearKeys_) {
        canHearKeys_ = now;
        refresh();
    }
}

void InputSoundSettingsSection::refresh()
{
    const auto& s = InputSoundSettings::shared();
    const QSignalBlocker b1(keyboardMode_), b2(mouseMode_), b3(keyboardStyle_), b4(mouseStyle_),
        b5(volume_);
    keyboardMode_->setCurrentIndex(static_cast<int>(s.keyboardMode()));
    mouseMode_->setCurrentIndex(static_cast<int>(s.mouseMode()));
    keyboardStyle_->setCurrentIndex(static_cast<int>(s.keyboardStyle()));
    mouseStyle_->setCurrentIndex(static_cast<int>(s.mouseStyle()));
    volume_->setValue(static_cast<int>(std::lround(s.volume() * 100)));
    volumeRow_->setEnabled(volumeEnabled(s.keyboardMode() == InputSoundMode::off,
                                         s.mouseMode() == InputSoundMode::off));
    permissionRows_->setVisible(
        showsPermissionRows(s.keyboardMode() == InputSoundMode::systemwide, canHearKeys_));
}

void InputSoundSettingsSection::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The permission can change in the desktop at any time; look again while the section shows.
    recheck_.start();
}

void InputSoundSettingsSection::hideEvent(QHideEvent* event)
{
    recheck_.stop();
    QWidget::hideEvent(event);
}
