#pragma once

// The exchange rates every part of the converter passes around, and the arithmetic and texts
// over them: cross rates through the table's base, the amount text, the menu-bar icon text of
// the pinned pair and the freshness caption. Values and pure functions; any thread.

#include <QDateTime>
#include <QMap>
#include <QString>

#include <optional>

namespace CurrencyKit {

// Units of each currency that one unit of `base` buys, as the service delivered them.
struct RateTable {
    QString base;
    QMap<QString, double> rates;
    QDateTime fetchedAt;

    // 1 for the base; else the entry of `rates`. A rate that is zero, negative or not finite
    // counts as absent: a damaged reply or file must never be divided by.
    std::optional<double> rate(const QString& code) const;
    // Strictly more than `maxAgeSeconds` have passed since `fetchedAt`.
    bool isStale(const QDateTime& now, double maxAgeSeconds) const;

    friend bool operator==(const RateTable&, const RateTable&) = default;
};

// The pair the currency module's menu-bar icon prices: one `from` in `to`.
struct PinnedPair {
    QString from;
    QString to;
    friend bool operator==(const PinnedPair&, const PinnedPair&) = default;
};

namespace CurrencyConversion {
// amount ÷ rate(from) × rate(to); none when either rate is absent.
std::optional<double> convert(double amount, const QString& from, const QString& to,
                              const RateTable& table);
} // namespace CurrencyConversion

namespace CurrencyDisplay {
// Two decimals from a magnitude of 1 up, else four; a point, no grouping, whatever the locale.
// The value's 15 significant digits are rounded half-up (away from zero), so 0.46075 gives
// 0.4608 though its double lies just below. Empty for a value that is not finite.
QString amount(double value);
// "1 EUR = 1.09 USD"; none without a pair, a table or either rate.
std::optional<QString> iconText(const std::optional<PinnedPair>& pair,
                                const std::optional<RateTable>& table);
} // namespace CurrencyDisplay

namespace CacheFreshnessText {
// "No rates yet." without a table, else "As of " and how long ago it was fetched
// ("As of 2 hours ago").
QString text(const std::optional<RateTable>& table, const QDateTime& now);
// "2 hours ago", "1 minute ago", "in 5 seconds": the largest whole unit, in English.
QString relative(const QDateTime& date, const QDateTime& now);
} // namespace CacheFreshnessText

// Seconds since 1 January 2001 UTC, the form dates take in "Currency.json".
namespace ReferenceDate {
inline constexpr double unixOffset = 978307200.0;
double seconds(const QDateTime& dateTime);
QDateTime dateTime(double seconds);
} // namespace ReferenceDate

} // namespace CurrencyKit
