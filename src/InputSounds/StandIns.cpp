#include "InputSounds/StandIns.h"

#include "AppSupport/StandIn.h"
#include "Floating/SystemPrompt.h"
#include "Platform/Platform.h"
#include "Platform/UserDefaults.h"

#include <QUrl>

#include <array>
#include <cmath>

namespace {

template <typename Enum> struct Name {
    Enum value;
    const char* raw;
    const char* title;
};

constexpr std::array modeNames{
    Name<InputSoundMode>{InputSoundMode::off, "off", "Off"},
    Name<InputSoundMode>{InputSoundMode::tolvaneOnly, "tolvaneOnly", "Tolvane Only"},
    Name<InputSoundMode>{InputSoundMode::systemwide, "systemwide", "Systemwide"}};
constexpr std::array keyboardNames{
    Name<KeyboardSoundStyle>{KeyboardSoundStyle::original, "original", "Original"},
    Name<KeyboardSoundStyle>{KeyboardSoundStyle::typewriter, "typewriter", "Classic Typewriter"},
    Name<KeyboardSoundStyle>{KeyboardSoundStyle::electricTypewriter, "electricTypewriter",
                             "Electric Typewriter"},
    Name<KeyboardSoundStyle>{KeyboardSoundStyle::mechanical, "mechanical",
                             "Mechanical (Cherry MX Blue)"},
    Name<KeyboardSoundStyle>{KeyboardSoundStyle::softMechanical, "softMechanical",
                             "Soft Mechanical"},
    Name<KeyboardSoundStyle>{KeyboardSoundStyle::laptop, "laptop",
                             "Modern Laptop (MacBook Pro 2018)"},
    Name<KeyboardSoundStyle>{KeyboardSoundStyle::minimal, "minimal", "Minimal"}};
constexpr std::array mouseNames{
    Name<MouseSoundStyle>{MouseSoundStyle::original, "original", "Original"},
    Name<MouseSoundStyle>{MouseSoundStyle::classic, "classic", "Classic Click"},
    Name<MouseSoundStyle>{MouseSoundStyle::soft, "soft", "Soft Click"},
    Name<MouseSoundStyle>{MouseSoundStyle::mechanical, "mechanical", "Mechanical Click"}};

template <typename Table> auto casesOf(const Table& table)
{
    QList<decltype(table[0].value)> list;
    for (const auto& n : table)
        list << n.value;
    return list;
}

// A stored raw value, or the first case when it is missing or names no case.
template <typename Table> auto read(const Table& table, const QString& key)
{
    const QString raw = Platform::userDefaults().string(key).value_or(QString());
    for (const auto& n : table) {
        if (raw == QLatin1String(n.raw))
            return n.value;
    }
    return table[0].value;
}

template <typename Table, typename Enum> const auto& entry(const Table& table, Enum value)
{
    return table[static_cast<size_t>(value)];
}

} // namespace

namespace InputSoundNames {
const QList<InputSoundMode>& modes()
{
    static const auto all = casesOf(modeNames);
    return all;
}
QString rawValue(InputSoundMode mode)
{
    return QString::fromLatin1(entry(modeNames, mode).raw);
}
QString title(InputSoundMode mode)
{
    return QString::fromLatin1(entry(modeNames, mode).title);
}
const QList<KeyboardSoundStyle>& keyboardStyles()
{
    static const auto all = casesOf(keyboardNames);
    return all;
}
QString rawValue(KeyboardSoundStyle style)
{
    return QString::fromLatin1(entry(keyboardNames, style).raw);
}
QString title(KeyboardSoundStyle style)
{
    return QString::fromLatin1(entry(keyboardNames, style).title);
}
const QList<MouseSoundStyle>& mouseStyles()
{
    static const auto all = casesOf(mouseNames);
    return all;
}
QString rawValue(MouseSoundStyle style)
{
    return QString::fromLatin1(entry(mouseNames, style).raw);
}
QString title(MouseSoundStyle style)
{
    return QString::fromLatin1(entry(mouseNames, style).title);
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
    auto& defaults = Platform::userDefaults();
    defaults.setString(QStringLiteral("inputSounds.keyboardMode"), InputSoundNames::rawValue(mode));
    if (mode != InputSoundMode::off)
        defaults.setString(QStringLiteral("inputSounds.keyboardLastOnMode"),
                           InputSoundNames::rawValue(mode));
    InputSoundMonitor::shared().apply();
    emit changed();
}

void InputSoundSettings::setMouseMode(InputSoundMode mode)
{
    mouseMode_ = mode;
    auto& defaults = Platform::userDefaults();
    defaults.setString(QStringLiteral("inputSounds.mouseMode"), InputSoundNames::rawValue(mode));
    if (mode != InputSoundMode::off)
        defaults.setString(QStringLiteral("inputSounds.mouseLastOnMode"),
                           InputSoundNames::rawValue(mode));
    InputSoundMonitor::shared().apply();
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
