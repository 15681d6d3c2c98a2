#pragma once

#include <QLatin1String>
#include <QList>
#include <QString>

#include <array>
#include <cstddef>
#include <optional>

// A closed set whose cases carry a stored raw value and a title, kept as one table in
// declaration order. The enum's underlying values must be the table's indices.
template <typename E> struct Named {
    E value;
    const char* raw;
    const char* title;
};

namespace NamedCases {

template <typename E, std::size_t N> QList<E> all(const std::array<Named<E>, N>& rows)
{
    QList<E> list;
    for (const auto& r : rows)
        list << r.value;
    return list;
}

// Exactly a stored raw value (letter case counts); none for anything else.
template <typename E, std::size_t N>
std::optional<E> parse(const std::array<Named<E>, N>& rows, const QString& raw)
{
    for (const auto& r : rows) {
        if (raw == QLatin1String(r.raw))
            return r.value;
    }
    return std::nullopt;
}

template <typename E, std::size_t N> QString raw(const std::array<Named<E>, N>& rows, E value)
{
    return QString::fromLatin1(rows[static_cast<std::size_t>(value)].raw);
}

template <typename E, std::size_t N> QString title(const std::array<Named<E>, N>& rows, E value)
{
    return QString::fromUtf8(rows[static_cast<std::size_t>(value)].title);
}

} // namespace NamedCases
