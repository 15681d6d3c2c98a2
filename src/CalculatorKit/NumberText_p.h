#pragma once

// Private to CalculatorKit: the number <-> text conversions that the engine and the pasted-
// number parser share. None of them looks at the process locale or Qt's default locale: text
// is read through an explicit "C" locale object and written with std::to_chars, whose output
// is defined as that of printf in the "C" locale. No format string is ever built at run time.

#include <QString>
#include <QStringView>

#include <optional>

namespace CalculatorKitPrivate {

// Reads a decimal floating-point number: an optional sign, digits with an optional fraction
// (at least one digit in all), an optional exponent ("e" or "E", optional sign, digits).
// Nothing else is accepted, not even surrounding spaces. An out-of-range value reads as an
// infinity or as zero (as strtod gives it); none when the text has another shape.
std::optional<double> readDecimal(QStringView text);

// printf("%.*f", places, value) in the "C" locale; places is clamped to 0...17.
QString fixedText(double value, int places);
// printf("%.*g", significantDigits, value) in the "C" locale; digits clamped to 1...17.
QString generalText(double value, int significantDigits);

// The decimal value a person keyed, recovered from binary noise. A double holds a little
// under 16 significant decimal digits, so the operands of a calculation are exact to 15 and
// everything below that is noise the arithmetic made.
//
// roundedToSignificant: the value rounded to nearest at that many significant digits, for
// products, whose error is relative to the result.
double roundedToSignificant(double value, int significantDigits);
// A sum or difference rounded at the 15th significant digit of the larger operand: when
// nearly equal operands cancel (0.3 - 0.2 - 0.1), the result's own digits are all noise, and
// only the operands say where the real digits end.
double roundedSum(double sum, double left, double right);

} // namespace CalculatorKitPrivate
