#pragma once

// Private to CalculatorKit: the numbers the engine computes with. A double holds a little under
// 16 significant decimal digits, too few for what a person checks by hand: 2 ÷ 3 − 0.6666666666
// cancels ten of them and leaves the binary noise of the rest. The engine therefore carries
// every value in a 113-bit binary float (about 34 decimal digits) together with a bound on how
// far it may lie from the exact value of the keyed calculation. Each operation adds the
// rounding it made (measured exactly where the hardware allows: an exact sum or product adds
// nothing) and carries its operands' bounds through the function's slope, so a function of an
// uncertain argument is as uncertain as that argument makes it. The display shows only the
// digits the bound leaves certain, and a value within its bound of zero is zero: √3 squared
// minus 3 shows 0, never the noise of the last bit.
//
// The range is a double's above (past 1.8e308 is an overflow, which the engine reports as an
// error) and the wide float's below: 0.5^1075 is 2.470328229e-324, where a double would have
// nothing left; a non-zero result below 1e-4900 is an error rather than a silent zero.
//
// Texts are read and written with explicit code, never through the process locale.

#include <QString>
#include <QStringView>

#include <optional>

namespace CalculatorKitPrivate {

__extension__ typedef __float128 Wide;

struct Precise {
    // Significant digits the wide float gives for certain (113 bits are 34.0 decimal digits;
    // one is kept back for the decimal conversions' own rounding).
    static constexpr int wideDigits = 33;
    // The most significant digits a fixed-places text shows; a longer one is written in
    // exponent form, as the automatic format writes it.
    static constexpr int fixedTextDigits = 30;

    Wide value = 0;
    // A bound on |value − exact value|; 0 for an exact value.
    Wide error = 0;

    friend bool operator==(const Precise& a, const Precise& b)
    {
        return a.value == b.value && a.error == b.error &&
               (a.value != 0 || isNegative(a.value) == isNegative(b.value));
    }
    static bool isNegative(Wide v);
};

// A decimal text (optional sign, digits, optional fraction, optional exponent) as a number with
// the bound of its binary rounding; none for another shape. A value past the range reads as
// infinite (an overflow), one far below it as zero.
std::optional<Precise> readPrecise(QStringView text);
// A double as the shortest decimal that reads back as it (0.1 is 0.1, not 0.1000000000000000055).
Precise fromDouble(double value);
double toDouble(const Precise& number);
// False for a value past a double's range, or one that underflowed the wide float: an error.
bool isFinite(const Precise& number);
// An exact whole number.
Precise exactly(long long n);
// The same number with the opposite sign.
Precise negated(const Precise& number);

Precise add(const Precise& a, const Precise& b);
Precise subtract(const Precise& a, const Precise& b);
Precise multiply(const Precise& a, const Precise& b);
// None for a division by zero, or by a number its bound cannot tell from zero.
std::optional<Precise> divide(const Precise& a, const Precise& b);
// None where the power has no real value or overflows.
std::optional<Precise> power(const Precise& base, const Precise& exponent);
// A function's value `value` (as the wide float's library returns it, within a few units of its
// last place) whose argument's uncertainty moves it by at most `propagated`; `scale` is the
// size of the function's values there (1 for sin, the value itself for eˣ). A value with no
// certain digit is an error, or zero where its bound is a tiny part of that scale.
Precise computed(Wide value, Wide propagated, Wide scale);
// The same for a value whose whole bound, its own rounding included, is `error`.
Precise computedWithin(Wide value, Wide error, Wide scale);
// The whole number the value is, or lies within its bound of; none for another value.
std::optional<long long> wholeNumber(const Precise& number, long long largest);

// Significant digits of the value that its bound leaves certain, at most `wideDigits`.
int certainDigits(const Precise& number);
// The calculator's display formats of a number. Fixed places round halves up, away from zero,
// on the decimal value (2.675 to two places is 2.68); the significant digits of the automatic
// format round halves to even, as printf does on a decimal. Neither overflows at any
// magnitude or number of places.
QString fixedText(const Precise& number, int places);
QString generalText(const Precise& number, int significantDigits);
// The significant digits `fixedText(number, places)` would show.
int fixedTextDigits(const Precise& number, int places);
// The value is a whole number (no digit after the point).
bool isWhole(const Precise& number);
Wide absolute(Wide v);

} // namespace CalculatorKitPrivate
