#include "InputSounds/InputSoundSettings.h"

#include "Floating/Panels/FloatingToolHost.h"
#include "Floating/Panels/FloatingTools.h"
#include "InputSounds/InputSoundMonitor.h"
#include "InputSounds/InputSoundPlayer.h"
#include "Platform/UserDefaults.h"

#include <cmath>

namespace {

QString key(const char* name)
{
    return QStringLiteral("inputSounds.") + QLatin1String(name);
}

// A damaged volume (not a number, infinite) would silence or blow up every sound.
double saneVolume(double volume)
{
    return std::isfinite(volume) ? volume : 0.5;
}

void closeTool(FloatingToolID tool)
{
    if (auto* host = FloatingTools::existingHost(tool))
        host->close();
}

} // namespace

InputSoundSettings& InputSoundSettings::shared()
{
    static auto* settings = new InputSoundSettings;
    return *settings;
}

InputSoundSettings::InputSoundSettings(Platform::UserDefaults* defaults) : defaults_(defaults)
{
    reload();
}

Platform::UserDefaults& InputSoundSettings::defaults() const
{
    return defaults_ ? *defaults_ : Platform::userDefaults();
}

void InputSoundSettings::reload()
{
    auto& d = defaults();
    const auto text = [&d](const char* name) { return d.string(key(name)).value_or(QString()); };
    const auto flag = [&d](const char* name) {
        const auto v = d.value(key(name));
        return v && v->isBool() ? v->toBool() : true;
    };
    keyboardMode_ = InputSoundNames::mode(text("keyboardMode")).value_or(InputSoundMode::off);
    keyboardEnabled_ = flag("keyboardEnabled");
    mouseMode_ = InputSoundNames::mode(text("mouseMode")).value_or(InputSoundMode::off);
    mouseEnabled_ = flag("mouseEnabled");
    keyboardStyle_ = InputSoundNames::keyboardStyle(text("keyboardStyle"))
                         .value_or(KeyboardSoundStyle::original);
    mouseStyle_ =
        InputSoundNames::mouseStyle(text("mouseStyle")).value_or(MouseSoundStyle::original);
    const auto stored = d.value(key("volume"));
    volume_ = stored && stored->isDouble() ? saneVolume(stored->toDouble()) : 0.5;

    auto& player = InputSoundPlayer::shared();
    player.setVolume(static_cast<float>(volume_));
    player.setStyles(keyboardStyle_, mouseStyle_);
}

void InputSoundSettings::storeMode(const QString& device, InputSoundMode mode)
{
    const QString raw = InputSoundNames::rawValue(mode);
    defaults().setString(QStringLiteral("inputSounds.") + device + QStringLiteral("Mode"), raw);
    if (mode != InputSoundMode::off)
        defaults().setString(QStringLiteral("inputSounds.") + device + QStringLiteral("LastOnMode"),
                             raw);
    InputSoundMonitor::shared().apply();
}

void InputSoundSettings::setKeyboardMode(InputSoundMode mode)
{
    const bool differs = mode != keyboardMode_;
    keyboardMode_ = mode;
    storeMode(QStringLiteral("keyboard"), mode);
    if (differs)
        emit changed();
}

void InputSoundSettings::setMouseMode(InputSoundMode mode)
{
    const bool differs = mode != mouseMode_;
    mouseMode_ = mode;
    storeMode(QStringLiteral("mouse"), mode);
    if (differs)
        emit changed();
}

void InputSoundSettings::setKeyboardEnabled(bool on)
{
    if (on == keyboardEnabled_)
        return;
    keyboardEnabled_ = on;
    defaults().setBool(key("keyboardEnabled"), on);
    InputSoundMonitor::shared().apply();
    if (!on)
        closeTool(FloatingToolID::keyboard);
    emit changed();
}

void InputSoundSettings::setMouseEnabled(bool on)
{
    if (on == mouseEnabled_)
        return;
    mouseEnabled_ = on;
    defaults().setBool(key("mouseEnabled"), on);
    InputSoundMonitor::shared().apply();
    if (!on)
        closeTool(FloatingToolID::mouse);
    emit changed();
}

void InputSoundSettings::setKeyboardStyle(KeyboardSoundStyle style)
{
    const bool differs = style != keyboardStyle_;
    keyboardStyle_ = style;
    defaults().setString(key("keyboardStyle"), InputSoundNames::rawValue(style));
    InputSoundPlayer::shared().setStyles(keyboardStyle_, mouseStyle_);
    if (differs)
        emit changed();
}

void InputSoundSettings::setMouseStyle(MouseSoundStyle style)
{
    const bool differs = style != mouseStyle_;
    mouseStyle_ = style;
    defaults().setString(key("mouseStyle"), InputSoundNames::rawValue(style));
    InputSoundPlayer::shared().setStyles(keyboardStyle_, mouseStyle_);
    if (differs)
        emit changed();
}

void InputSoundSettings::setVolume(double volume)
{
    volume = saneVolume(volume);
    const bool differs = volume != volume_;
    volume_ = volume;
    defaults().setDouble(key("volume"), volume);
    InputSoundPlayer::shared().setVolume(static_cast<float>(volume));
    if (differs)
        emit changed();
}

InputSoundMode InputSoundSettings::lastOnMode(const QString& device) const
{
    const auto raw =
        defaults().string(QStringLiteral("inputSounds.") + device + QStringLiteral("LastOnMode"));
    const auto mode = InputSoundNames::mode(raw.value_or(QString()));
    return mode && *mode != InputSoundMode::off ? *mode : InputSoundMode::systemwide;
}

void InputSoundSettings::setKeyboardSoundsOn(bool on)
{
    if (on == keyboardSoundsOn())
        return;
    setKeyboardMode(on ? lastOnMode(QStringLiteral("keyboard")) : InputSoundMode::off);
}

void InputSoundSettings::setMouseSoundsOn(bool on)
{
    if (on == mouseSoundsOn())
        return;
    setMouseMode(on ? lastOnMode(QStringLiteral("mouse")) : InputSoundMode::off);
}
