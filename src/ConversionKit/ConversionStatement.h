#pragma once

// The one-line statement the conversion panel shows, "5 km = 3.11 mi". It always
// uses a period and these precision rules, never the user's locale or the calculator's
// decimal-separator and decimal-places settings. Stateless; any thread.

#include "ConversionKit/ConversionUnit.h"

#include <QString>

class ConversionStatement final {
public:
    ConversionStatement() = delete;

    // quantity(amount), " ", from's symbol, " = ", quantity(converted), " ", to's symbol.
    static QString text(double amount, const ConversionUnit& from, const ConversionUnit& to);

    // One number as the statement writes it, by the first rule that matches:
    // not finite: "—"; zero (either sign): "0"; magnitude at least 1e12 or below 1e-6: "%.4g";
    // magnitude at least 1: at most 2 fraction digits; below 1: at most 4 significant digits.
    // The last two round half to even on the number's shortest decimal form (as the platform
    // standard number formatter does), with no grouping.
    static QString quantity(double value);
};
