#pragma once

// Conversion of a value between two units through the category's base unit.
// Used by the conversion panel and the statement. Stateless; any thread.

#include "ConversionKit/ConversionUnit.h"

class ConversionEngine final {
public:
    ConversionEngine() = delete;

    // `to.fromBase(from.toBase(value))` in doubles, with no rounding or clamping; both steps
    // run even when the units are the same. The units are not checked to share a category.
    static double convert(double value, const ConversionUnit& from, const ConversionUnit& to);
};
