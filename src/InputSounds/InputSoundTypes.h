#pragma once

// The vocabulary of input sounds: where sounds play, which set plays, and their stored raw
// values and titles. Shared with the General pane and the navigation.

#include "InputSoundsKit/InputSoundRules.h"

#include <QList>
#include <QString>

#include <optional>

enum class InputSoundMode { off, tolvaneOnly, systemwide };
enum class KeyboardSoundStyle {
    original,
    typewriter,
    electricTypewriter,
    mechanical,
    softMechanical,
    laptop,
    minimal
};
enum class MouseSoundStyle { original, classic, soft, mechanical };

namespace InputSoundNames {
const QList<InputSoundMode>& modes();
QString rawValue(InputSoundMode mode);
QString title(InputSoundMode mode);
std::optional<InputSoundMode> mode(const QString& raw);
const QList<KeyboardSoundStyle>& keyboardStyles();
QString rawValue(KeyboardSoundStyle style);
QString title(KeyboardSoundStyle style);
std::optional<KeyboardSoundStyle> keyboardStyle(const QString& raw);
const QList<MouseSoundStyle>& mouseStyles();
QString rawValue(MouseSoundStyle style);
QString title(MouseSoundStyle style);
std::optional<MouseSoundStyle> mouseStyle(const QString& raw);
// A style is recorded when the library has a sample set for it; the others are synthesized.
bool isRecorded(KeyboardSoundStyle style);
bool isRecorded(MouseSoundStyle style);
} // namespace InputSoundNames
