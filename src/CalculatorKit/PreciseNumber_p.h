#pragma once

// Private to CalculatorKit: the numbers the engine computes with. A double holds a little under
// 16 significant decimal digits, too few for what a person checks by hand: 2 ÷ 3 − 0.6666666666
// cancels ten of them and leaves the binary noise of the rest. The engine therefore carries
// every value in a wide binary float (113-bit mantissa where the compiler has one, about 34
// decimal digits) together with the count of its leading significant digits that are certain:
// a typed number is exact, a quotient keeps what the wide float holds, a function computed in
// long double keeps what that gives. Every result is rounded to the digits its operands make
// certain, so cancellation shows the real digits and never the noise below them.
//
// Texts are read and written with explicit code, never through the process locale.

#include <QString>
#include <QStringView>

#include <optional>

namespace CalculatorKitPrivate {

#if defined(__SIZEOF_FLOAT128__)
__extension__ typedef __float128 Wide;
#else
typedef long double Wide;
#endif

struct Precise {
    // Significant digits a typed, exact number keeps; below the wide float's 34 so that its own
    // rounding never shows.
    static constexpr int exactDigits = 30;
    // What the long double functions (sin, ln, pow of a fraction ...) give for certain.
    static constexpr int functionDigits = 18;

    Wide value = 0;
    int digits = exactDigits;

    friend bool operator==(const Precise& a, const Precise& b)
    {
        return a.value == b.value && a.digits == b.digits &&
               (a.value != 0 || isNegative(a.value) == isNegative(b.value));
    }
    static bool isNegative(Wide v);
};

// A decimal text (optional sign, digits, optional fraction, optional exponent) as an exact
// number; none for another shape or a value beyond a double's range.
std::optional<Precise> readPrecise(QStringView text);
// A double as the shortest decimal that reads back as it (0.1 is 0.1, not 0.1000000000000000055).
Precise fromDouble(double value, int digits);
double toDouble(const Precise& number);
// False for a value a double cannot hold (an overflow), which the engine reports as an error.
bool isFinite(const Precise& number);

Precise add(const Precise& a, const Precise& b);
Precise subtract(const Precise& a, const Precise& b);
Precise multiply(const Precise& a, const Precise& b);
// None for a division by zero.
std::optional<Precise> divide(const Precise& a, const Precise& b);
// None where the power has no real value or overflows.
std::optional<Precise> power(const Precise& base, const Precise& exponent);
// The number rounded to its certain digits.
Precise rounded(Wide value, int digits);
// Whole multiples of a quarter turn: the number of quarter turns n when `angle` is n × quarter
// within the wide float's rounding, none otherwise.
std::optional<long long> quarterTurns(const Precise& angle, Wide quarter);

// The calculator's display formats of a number. Fixed places round halves up, away from zero,
// on the decimal value (2.675 to two places is 2.68); the ten significant digits of the
// automatic format round halves to even, as printf does on a decimal.
QString fixedText(const Precise& number, int places);
QString generalText(const Precise& number, int significantDigits);
// The value is a whole number (no digit after the point).
bool isWhole(const Precise& number);
Wide absolute(Wide v);

} // namespace CalculatorKitPrivate
