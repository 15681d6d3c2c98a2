#include "InputSounds/InputSoundTypes.h"

#include "AppSupport/NamedCases.h"
#include "InputSoundsKit/InputSoundLibrary.h"

#include <array>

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
    Named<KeyboardSoundStyle>{KeyboardSoundStyle::mechanical, "mechanical", "Mechanical (Clicky)"},
    Named<KeyboardSoundStyle>{KeyboardSoundStyle::softMechanical, "softMechanical",
                              "Soft Mechanical"},
    Named<KeyboardSoundStyle>{KeyboardSoundStyle::laptop, "laptop", "Modern Laptop"},
    Named<KeyboardSoundStyle>{KeyboardSoundStyle::minimal, "minimal", "Minimal"}};
constexpr std::array mouseNames{
    Named<MouseSoundStyle>{MouseSoundStyle::original, "original", "Original"},
    Named<MouseSoundStyle>{MouseSoundStyle::classic, "classic", "Classic Click"},
    Named<MouseSoundStyle>{MouseSoundStyle::soft, "soft", "Soft Click"},
    Named<MouseSoundStyle>{MouseSoundStyle::mechanical, "mechanical", "Mechanical Click"}};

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
std::optional<InputSoundMode> mode(const QString& raw)
{
    return NamedCases::parse(modeNames, raw);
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
std::optional<KeyboardSoundStyle> keyboardStyle(const QString& raw)
{
    return NamedCases::parse(keyboardNames, raw);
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
std::optional<MouseSoundStyle> mouseStyle(const QString& raw)
{
    return NamedCases::parse(mouseNames, raw);
}
bool isRecorded(KeyboardSoundStyle style)
{
    return InputSoundLibrary::recorded().contains(rawValue(style));
}
bool isRecorded(MouseSoundStyle style)
{
    return InputSoundLibrary::recordedMouse().contains(rawValue(style));
}
} // namespace InputSoundNames
