#pragma once

// "Calculator.json": the calculator's saved preferences (angle unit, fixed decimal places,
// decimal separator). The current form is one JSON object; an older form is a single JSON
// string naming the angle unit. `CalculatorPreferencesStore` reads and writes the file through
// this codec. Pure; any thread.

#include "CalculatorKit/CalculatorEngine.h"

#include <QByteArray>
#include <QStringView>

#include <optional>

enum class DecimalSeparator { period, comma };

namespace DecimalSeparators {
// "period", "comma"
QString rawValue(DecimalSeparator separator);
std::optional<DecimalSeparator> fromRawValue(QStringView raw);
} // namespace DecimalSeparators

struct CalculatorPreferences {
    CalculatorEngine::AngleUnit angleUnit = CalculatorEngine::AngleUnit::degrees;
    // Absent: automatic. A stored value outside 0…8 reads as automatic.
    std::optional<int> decimalPlaces;
    std::optional<DecimalSeparator> decimalSeparator;

    friend bool operator==(const CalculatorPreferences&, const CalculatorPreferences&) = default;
};

namespace CalculatorPreferencesCodec {

enum class Form {
    current, // a JSON object that decoded
    legacy,  // a single JSON string: the angle unit only
    unreadable,
};

struct Decoded {
    CalculatorPreferences preferences; // the defaults unless the bytes decoded
    Form form = Form::unreadable;
};

// Compact JSON with "angleUnit" always and the other two keys only when present.
QByteArray encode(const CalculatorPreferences& preferences);
// An object with a missing or unknown "angleUnit", or any value of the wrong kind or unknown
// raw value, is refused whole (then read as the older string form, then as unreadable).
Decoded decode(const QByteArray& bytes);

} // namespace CalculatorPreferencesCodec
