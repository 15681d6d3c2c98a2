#pragma once

// Private to CalculatorKit: the values of the calculator's function keys ("sin", "ln", "x!" ...)
// on the engine's numbers. A trigonometric key at a whole number of quarter turns (90° or
// π/2 in radians) gives the exact value (sin 180° is 0, cos 90° is 0) and tan there has none,
// where binary arithmetic would show 1.2e-16 or 1.6e+16.

#include "CalculatorKit/CalculatorButton.h"
#include "CalculatorKit/PreciseNumber_p.h"

#include <optional>

namespace CalculatorKitPrivate {

const Precise& piNumber();
const Precise& eNumber();

// The function's value at x, none where it has none (outside its domain, or not finite).
// `readsAsNumber` is false when the entry did not read as a number (it then counts as 0).
std::optional<Precise> functionValue(CalculatorButton::Kind kind, const Precise& x,
                                     bool readsAsNumber, bool degrees);

} // namespace CalculatorKitPrivate
