#include "InputSounds/StandIns.h"

#include "AppSupport/NamedCases.h"
#include "AppSupport/StandIn.h"
#include "Floating/StatusItems/SystemPrompt.h"
#include "Platform/Platform.h"
#include "Platform/UserDefaults.h"

#include <QUrl>

#include <array>
#include <cmath>

namespace {

constexpr std::array modeNames{
    Named<InputSoundMode>{InputSoundMode::off, "off", "Off"},
    Named<InputSoundMode>{InputSoundMode::tolvaneOnly, "tolvaneOnly", "Tolvane Only"},
    Named<InputSoundMode>{InputSoundMode::systemwide, "systemwide", "Systemwide"}};
constexpr std::array keyboardNames{
    Named<KeyboardSoundStyle>{KeyboardSoundStyle::original, "original", "Original"},
    Named<KeyboardSoundStyle>{KeyboardSoundStyle::typewriter, "typewriter", "Classic Typewriter"},
    Named<KeyboardSoundStyle>{KeyboardSoundStyle::electricTypewriter, "electricTypewriter",
                              "Electric Typewriter"},
    Named<KeyboardSoundStyle>{KeyboardSoundStyle::mechanical, "mechanical",
                              "Mechanical (Cherry MX Blue)"},
    Named<KeyboardSoundStyle>{KeyboardSoundStyle::softMechanical, "softMechanical",
                              "Soft Mechanical"},
    Named<KeyboardSoundStyle>{KeyboardSoundStyle::laptop, "laptop",
                              "Modern Laptop (MacBook Pro 2018)"},
    Named<KeyboardSoundStyle>{KeyboardSoundStyle::minimal, "minimal", "Minimal"}};
constexpr std::array mouseNames{
    Named<MouseSoundStyle>{MouseSoundStyle::original, "original", "Original"},
    Named<MouseSoundStyle>{MouseSoundStyle::classic, "classic", "Classic Click"},
    Named<MouseSoundStyle>{MouseSoundStyle::soft, "soft", "Soft Click"},
    Named<MouseSoundStyle>{MouseSoundStyle::mechanical, "mechanical", "Mechanical Click"}};

// A stored raw value, or the first case when it is missing or names no case.
template <typename E, std::size_t N>
E read(const std::array<Named<E>, N>& table, const QString& key)
{
    return NamedCases::parse(table, Platform::userDefaults().string(key).value_or(QString()))
        .value_or(table[0].value);
}

// A mode other than off is also remembered as the last one that was on.
void storeMode(const QString& key, InputSoundMode mode)
{
    auto& defaults = Platform::userDefaults();
    const QString raw = InputSoundNames::rawValue(mode);
    defaults.setString(QStringLiteral("inputSounds.") + key + QStringLiteral("Mode"), raw);
    if (mode != InputSoundMode::off)
        defaults.setString(QStringLiteral("inputSounds.") + key + QStringLiteral("LastOnMode"),
                           raw);
    InputSoundMonitor::shared().apply();
}

} // namespace

namespace InputSoundNames {
const QList<InputSoundMode>& modes()
{
    static const auto all = NamedCases::all(modeNames);
    return all;
}
QString rawValue(InputSoundMode mode)
{
    return NamedCases::raw(modeNames, mode);
}
QString title(InputSoundMode mode)
{
    return NamedCases::title(modeNames, mode);
}
const QList<KeyboardSoundStyle>& keyboardStyles()
{
    static const auto all = NamedCases::all(keyboardNames);
    return all;
}
QString rawValue(KeyboardSoundStyle style)
{
    return NamedCases::raw(keyboardNames, style);
}
QString title(KeyboardSoundStyle style)
{
    return NamedCases::title(keyboardNames, style);
}
const QList<MouseSoundStyle>& mouseStyles()
{
    static const auto all = NamedCases::all(mouseNames);
    return all;
}
QString rawValue(MouseSoundStyle style)
{
    return NamedCases::raw(mouseNames, style);
}
QString title(MouseSoundStyle style)
{
    return NamedCases::title(mouseNames, style);
}
} // namespace InputSoundNames

InputSoundMonitor& InputSoundMonitor::shared()
{
    static InputSoundMonitor monitor;
    return monitor;
}

void InputSoundMonitor::apply()
{
    StandIn::record(QStringLiteral("InputSoundMonitor.apply"));
}

void InputSoundMonitor::openInputMonitoringSettings()
{
    SystemPrompt::openSettings(QUrl(QStringLiteral(
        "x-apple.systempreferences:com.apple.preference.security?Privacy_ListenEvent")));
}

InputSoundPlayer& InputSoundPlayer::shared()
{
    static InputSoundPlayer player;
    return player;
}

void InputSoundPlayer::preview(KeyboardSoundStyle style)
{
    StandIn::record(QStringLiteral("InputSoundPlayer.preview(keyboard: %1)")
                        .arg(InputSoundNames::rawValue(style)));
}

void InputSoundPlayer::preview(MouseSoundStyle style)
{
    StandIn::record(QStringLiteral("InputSoundPlayer.preview(mouse: %1)")
                        .arg(InputSoundNames::rawValue(style)));
}

InputSoundSettings& InputSoundSettings::shared()
{
    static InputSoundSettings settings;
    return settings;
}

InputSoundSettings::InputSoundSettings()
{
    reload();
}

void InputSoundSettings::reload()
{
    keyboardMode_ = read(modeNames, QStringLiteral("inputSounds.keyboardMode"));
    mouseMode_ = read(modeNames, QStringLiteral("inputSounds.mouseMode"));
    keyboardStyle_ = read(keyboardNames, QStringLiteral("inputSounds.keyboardStyle"));
    mouseStyle_ = read(mouseNames, QStringLiteral("inputSounds.mouseStyle"));
    const auto stored = Platform::userDefaults().value(QStringLiteral("inputSounds.volume"));
    volume_ = stored && stored->isDouble() && std::isfinite(stored->toDouble()) ? stored->toDouble()
                                                                                : 0.5;
}

void InputSoundSettings::setKeyboardMode(InputSoundMode mode)
{
    keyboardMode_ = mode;
    storeMode(QStringLiteral("keyboard"), mode);
    emit changed();
}

void InputSoundSettings::setMouseMode(InputSoundMode mode)
{
    mouseMode_ = mode;
    storeMode(QStringLiteral("mouse"), mode);
    emit changed();
}

void InputSoundSettings::setKeyboardStyle(KeyboardSoundStyle style)
{
    keyboardStyle_ = style;
    Platform::userDefaults().setString(QStringLiteral("inputSounds.keyboardStyle"),
                                       InputSoundNames::rawValue(style));
    emit changed();
}

void InputSoundSettings::setMouseStyle(MouseSoundStyle style)
{
    mouseStyle_ = style;
    Platform::userDefaults().setString(QStringLiteral("inputSounds.mouseStyle"),
                                       InputSoundNames::rawValue(style));
    emit changed();
}

void InputSoundSettings::setVolume(double volume)
{
    // A damaged or out-of-range value never reaches the player.
    volume_ = std::isfinite(volume) ? std::clamp(volume, 0.0, 1.0) : 0.5;
    Platform::userDefaults().setDouble(QStringLiteral("inputSounds.volume"), volume_);
    emit changed();
}

namespace {
InputSoundMode lastOnMode(const QString& key)
{
    const auto raw = Platform::userDefaults().string(QStringLiteral("inputSounds.") + key +
                                                     QStringLiteral("LastOnMode"));
    const auto mode = NamedCases::parse(modeNames, raw.value_or(QString()));
    return mode && *mode != InputSoundMode::off ? *mode : InputSoundMode::systemwide;
}
} // namespace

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
