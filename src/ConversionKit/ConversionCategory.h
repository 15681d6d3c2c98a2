#pragma once

// The nine unit categories of the calculator's conversion panel, each with its
// fixed table of units, base unit first. The conversion panel lists them; the calculator model
// starts on the length category's default pair. A small value: copy it freely, any thread.

#include "ConversionKit/ConversionUnit.h"

#include <QHashFunctions>
#include <QList>
#include <QString>
#include <QStringView>

#include <array>
#include <cstddef>
#include <functional>
#include <optional>

class ConversionCategory {
public:
    // Declaration order, which is also the order of `allCases()`.
    enum class Kind { area, length, power, pressure, speed, temperature, time, volume, weight };

    constexpr ConversionCategory(Kind kind) noexcept : m_kind(kind) {}

    static const std::array<ConversionCategory, 9>& allCases();
    // The category whose raw value is exactly `raw` ("length"); none for any other text.
    static std::optional<ConversionCategory> fromRawValue(QStringView raw);

    constexpr Kind kind() const noexcept { return m_kind; }
    // The case name, "area" ... "weight"; `id()` is the same text.
    QString rawValue() const;
    QString id() const { return rawValue(); }
    // "Area" ... "Weight".
    QString title() const;
    // The symbol image name ("square.dashed", "ruler" ...), mapped to a theme icon by the UI.
    QString symbol() const;

    // The units in table order, base unit first.
    const QList<ConversionUnit>& units() const;
    // The first unit of this category with this id; none for an id of another category.
    std::optional<ConversionUnit> unit(QStringView id) const;
    // The pair the conversion panel selects when the user switches to this category: the
    // first and second units of the table.
    QString defaultFromID() const;
    QString defaultToID() const;

    friend constexpr bool operator==(ConversionCategory, ConversionCategory) noexcept = default;

private:
    Kind m_kind;
};

inline size_t qHash(ConversionCategory category, size_t seed = 0) noexcept
{
    return ::qHash(static_cast<int>(category.kind()), seed);
}

template <> struct std::hash<ConversionCategory> {
    size_t operator()(ConversionCategory category) const noexcept { return qHash(category); }
};
