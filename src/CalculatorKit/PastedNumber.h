#pragma once

// The parser of pasted text. When the user pastes into the calculator the text
// can come from anywhere: a price on a web page, a spreadsheet cell, a European document, a
// figure grouped with spaces or apostrophes, an accounting negative in parentheses.
// `parse` turns such text into one canonical number text, or refuses it; it never guesses at
// text that is not a single number (sums, fractions, words, several values or lines).
//
// `CalculatorModel::paste` calls it with the clipboard's plain text and its preferred decimal
// separator and hands an accepted result to `CalculatorEngine::enterPasted`. Pure function,
// any thread; it does not depend on the process or Qt locale.

#include <QChar>
#include <QString>
#include <QStringView>

#include <optional>

class PastedNumber final {
public:
    PastedNumber() = delete;

    // The canonical text: an optional "-", the integer digits without leading zeros (at least
    // "0"), "." and the fraction when it has digits left after dropping trailing zeros, and
    // "e" with the exponent as written when there was one ("1299.99", "-1250", "0.075",
    // "1e5"). Never a negative zero. None when the text is refused.
    //
    // `preferredDecimal` (normally "." or ",") decides a lone mark followed by exactly three
    // digits: "1,234" is 1234 when "." is preferred and 1.234 when "," is. After a first
    // group that starts with "0" the lone mark is always decimal ("0,075" is 0.075).
    static std::optional<QString> parse(QStringView text, QChar preferredDecimal);
};
