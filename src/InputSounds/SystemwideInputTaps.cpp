#include "InputSounds/SystemwideInputTaps.h"

#include "InputSounds/InputSoundPlayer.h"
#include "Platform/KeyEvents.h"
#include "Platform/Platform.h"

using KeyKind = Platform::InputTap::KeyKind;

SystemwideInputTaps::~SystemwideInputTaps()
{
    stop(true);
    stop(false);
}

int SystemwideInputTaps::keyCode(KeyKind key)
{
    switch (key) {
    case KeyKind::tab:
        return 48;
    case KeyKind::space:
        return 49;
    case KeyKind::backSpace:
        return 51;
    case KeyKind::deleteKey:
        return 117;
    case KeyKind::returnKey:
        return 36;
    case KeyKind::keypadEnter:
        return 76;
    case KeyKind::ordinary:
    case KeyKind::modifier:
        break;
    }
    return 0;
}

bool SystemwideInputTaps::start(bool keys)
{
    {
        std::lock_guard guard(lock_);
        if ((keys ? keyTap_ : mouseTap_).exists())
            return true;
    }
    const std::shared_ptr<Platform::InputTap> tap = Platform::installed().inputTap;
    if (!tap)
        return false;
    const int token = tap->subscribe(keys ? Platform::InputTap::keys : Platform::InputTap::buttons,
                                     &SystemwideInputTaps::handle);
    std::lock_guard guard(lock_);
    (keys ? keyTap_ : mouseTap_) = Tap{token, tap};
    return token != 0;
}

void SystemwideInputTaps::stop(bool keys)
{
    Tap taken;
    {
        std::lock_guard guard(lock_);
        std::swap(taken, keys ? keyTap_ : mouseTap_);
    }
    // Unsubscribing may wait for the tap's thread, which may be in `handle`: not under the lock.
    if (const auto tap = taken.tap.lock(); tap && taken.token)
        tap->unsubscribe(taken.token);
}

bool SystemwideInputTaps::isListening(bool keys) const
{
    std::lock_guard guard(lock_);
    return (keys ? keyTap_ : mouseTap_).exists();
}

void SystemwideInputTaps::handle(const Platform::InputTap::Press& press)
{
    using Sound = InputSoundRules::Sound;
    if (!press.isKey) {
        InputSoundPlayer::shared().play(Sound::click, press.time);
        return;
    }
    // Modifiers are not key presses to the sound rules: they stay silent.
    if (press.key == KeyKind::modifier)
        return;
    // X11 has no secure keyboard input of its own: our holds and the override mute keys.
    if (const auto sound = InputSoundRules::keyDown(
            keyCode(press.key), press.isRepeat,
            InputSoundRules::secureInput(Platform::KeyEvents::isSecureInputHeld())))
        InputSoundPlayer::shared().play(*sound, press.time);
}
