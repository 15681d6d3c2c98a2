#include "InputSounds/InputSoundMonitor.h"

#include "Floating/Panels/SystemPrompt.h"
#include "InputSounds/InputSoundPlayer.h"
#include "InputSounds/InputSoundSettings.h"
#include "Platform/KeyEvents.h"
#include "Platform/Permissions.h"
#include "Platform/Platform.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QUrl>

using Sound = InputSoundRules::Sound;

namespace {
// The window system's stamp of the press, the same clock the systemwide taps report.
quint32 eventTime(const QInputEvent& event)
{
    return static_cast<quint32>(event.timestamp());
}
} // namespace

InputSoundMonitor& InputSoundMonitor::shared()
{
    static auto* monitor = new InputSoundMonitor;
    return *monitor;
}

void InputSoundMonitor::openInputMonitoringSettings()
{
    SystemPrompt::openSettings(QUrl(QStringLiteral(
        "x-apple.systempreferences:com.apple.preference.security?Privacy_ListenEvent")));
}

bool InputSoundMonitor::isRetrying() const
{
    return retry_ && retry_->isActive();
}

void InputSoundMonitor::apply()
{
    ++applyCount_;
    const auto& settings = InputSoundSettings::shared();
    const InputSoundMode keyboard = settings.keyboardModeInEffect();
    const InputSoundMode mouse = settings.mouseModeInEffect();
    if (keyboard != InputSoundMode::off || mouse != InputSoundMode::off)
        InputSoundPlayer::shared().preload();

    setLocal(keyboard == InputSoundMode::tolvaneOnly, mouse == InputSoundMode::tolvaneOnly);

    if (mouse == InputSoundMode::systemwide)
        taps_.start(false);
    else
        taps_.stop(false);

    auto& permissions = Platform::permissions();
    const bool permitted =
        permissions.isAccessibilityTrusted() || permissions.isInputMonitoringGranted();
    if (keyboard == InputSoundMode::systemwide && permitted)
        taps_.start(true);
    else
        taps_.stop(true);

    // Only a missing permission is waited for; a display without a tap is tried again at the
    // next apply.
    const bool waitsForPermission = keyboard == InputSoundMode::systemwide && !permitted;
    if (!waitsForPermission) {
        if (retry_)
            retry_->deleteLater();
        retry_.clear();
        return;
    }
    if (!retry_) {
        retry_ = new QTimer(this);
        retry_->setInterval(retryMilliseconds);
        connect(retry_, &QTimer::timeout, this, &InputSoundMonitor::apply);
        retry_->start();
    }
}

void InputSoundMonitor::setLocal(bool keys, bool mouse)
{
    localKeys_ = keys;
    localMouse_ = mouse;
    const bool want = (keys || mouse) && QCoreApplication::instance();
    if (want && !filtering_)
        QCoreApplication::instance()->installEventFilter(this);
    else if (!want && filtering_ && QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
    filtering_ = want;
}

std::optional<int> InputSoundMonitor::keyCode(int qtKey)
{
    using KeyKind = Platform::InputTap::KeyKind;
    switch (qtKey) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_Mode_switch:
        return std::nullopt;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return SystemwideInputTaps::keyCode(KeyKind::tab);
    case Qt::Key_Space:
        return SystemwideInputTaps::keyCode(KeyKind::space);
    case Qt::Key_Backspace:
        return SystemwideInputTaps::keyCode(KeyKind::backSpace);
    case Qt::Key_Delete:
        return SystemwideInputTaps::keyCode(KeyKind::deleteKey);
    case Qt::Key_Return:
        return SystemwideInputTaps::keyCode(KeyKind::returnKey);
    case Qt::Key_Enter:
        return SystemwideInputTaps::keyCode(KeyKind::keypadEnter);
    default:
        return SystemwideInputTaps::keyCode(KeyKind::ordinary);
    }
}

bool InputSoundMonitor::clicks(const QEvent& event)
{
    return event.type() == QEvent::MouseButtonPress;
}

bool InputSoundMonitor::eventFilter(QObject* watched, QEvent* event)
{
    // Every press reaches its window first, then the widgets it propagates through: only the
    // window counts it, so each press sounds once. The event always goes on unchanged.
    if (!watched || !watched->isWindowType())
        return QObject::eventFilter(watched, event);
    if (localKeys_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (const auto code = keyCode(key->key())) {
            if (const auto sound = InputSoundRules::keyDown(
                    *code, key->isAutoRepeat(),
                    InputSoundRules::secureInput(Platform::KeyEvents::isSecureInputHeld())))
                InputSoundPlayer::shared().play(*sound, eventTime(*key));
        }
    } else if (localMouse_ && clicks(*event)) {
        InputSoundPlayer::shared().play(Sound::click, eventTime(*static_cast<QInputEvent*>(event)));
    }
    return QObject::eventFilter(watched, event);
}
