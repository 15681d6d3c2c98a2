#include "ConversionKit/ConversionEngine.h"

double ConversionEngine::convert(double value, const ConversionUnit& from, const ConversionUnit& to)
{
    return to.fromBase(from.toBase(value));
}
