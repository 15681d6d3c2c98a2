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

} // namespace CalculatorKitPrivate
