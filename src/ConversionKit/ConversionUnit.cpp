#include "ConversionKit/ConversionUnit.h"

#include <utility>

ConversionUnit::ConversionUnit(const QString& id, const QString& name, const QString& symbol,
                               Function toBase, Function fromBase)
    : m_id(id), m_name(name), m_symbol(symbol), m_toBase(std::move(toBase)),
      m_fromBase(std::move(fromBase))
{}

ConversionUnit ConversionUnit::linear(const QString& id, const QString& name, const QString& symbol,
                                      double perBase)
{
    return ConversionUnit(
        id, name, symbol, [perBase](double value) { return value * perBase; },
        [perBase](double value) { return value / perBase; });
}
