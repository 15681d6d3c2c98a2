#pragma once

// Turns a key press that reaches the floating calculator's panel into a calculator key or one
// of its Ctrl shortcuts (copy, tape, paste). Keys it does not take go on to the panel's own
// handling (Ctrl+W closes the tool there). Main thread only.

#include "CalculatorKit/CalculatorButton.h"

#include <QKeyEvent>
#include <QString>

#include <optional>

class CalculatorModel;

namespace FloatingCalculatorKeys {
// True when the key was taken.
bool handle(const QKeyEvent& event, CalculatorModel& calculator);
// The calculator key a key press stands for, whatever its modifiers: Return and Enter,
// Backspace and Delete, Escape, then the typed character; "," is the decimal key only when
// `commaIsDecimal`.
std::optional<CalculatorButton> keyButton(const QKeyEvent& event, const CalculatorModel& calculator,
                                          bool commaIsDecimal);
// The clear-entry key while there is an entry to clear, else all-clear.
CalculatorButton clearPress(const CalculatorModel& calculator);
// Escape, c and C, and the panel's cancel request.
void pressClear(CalculatorModel& calculator);
// The character a key makes without Ctrl and Alt (Shift applied), read from its keysym on X11
// and from its text or key code where there is no keysym (synthetic events); none for keys
// that make no character.
std::optional<QChar> character(const QKeyEvent& event);
} // namespace FloatingCalculatorKeys
