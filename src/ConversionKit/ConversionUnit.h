#pragma once

// One unit of a conversion category, such as "length.km". Units are made only by
// the category tables (`ConversionCategory::units`) and never change. A unit holds functions,
// so it has no equality: compare `id()`s. Safe to use from any thread.

#include <QString>

#include <functional>

class ConversionUnit {
public:
    using Function = std::function<double(double)>;

    ConversionUnit(const QString& id, const QString& name, const QString& symbol, Function toBase,
                   Function fromBase);
    // A linear unit: `toBase` multiplies by `perBase` (the base units in one of this unit),
    // `fromBase` divides by it.
    static ConversionUnit linear(const QString& id, const QString& name, const QString& symbol,
                                 double perBase);

    // Stable and unique across all categories: the category prefix and a short code.
    const QString& id() const noexcept { return m_id; }
    // Plural English name ("Kilometers").
    const QString& name() const noexcept { return m_name; }
    // The short symbol shown in unit pickers and statements ("km").
    const QString& symbol() const noexcept { return m_symbol; }

    double toBase(double value) const { return m_toBase(value); }
    double fromBase(double value) const { return m_fromBase(value); }

private:
    QString m_id;
    QString m_name;
    QString m_symbol;
    Function m_toBase;
    Function m_fromBase;
};
