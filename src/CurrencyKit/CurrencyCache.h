#pragma once

// "Currency.json": the last rate table, the pinned pair and the watchlist, kept across
// restarts by the currency model. The file is decoded member by member, so a damaged "table"
// costs only the table; the store then keeps the damaged file aside before its first save
// (`isComplete` false).

#include "CurrencyKit/RateTable.h"

#include <QByteArray>
#include <QStringList>

#include <optional>

namespace CurrencyKit {

struct CurrencyCache {
    std::optional<RateTable> table;
    std::optional<PinnedPair> pinnedPair;
    std::optional<QStringList> watchlist;

    friend bool operator==(const CurrencyCache&, const CurrencyCache&) = default;
};

struct DecodedCurrencyCache {
    CurrencyCache cache;
    // The bytes were one JSON object and every member present decoded.
    bool isComplete = false;
};

namespace CurrencyCacheCodec {
// Compact JSON; "table" and "pinnedPair" only when set, "watchlist" always (empty when none).
QByteArray encode(const CurrencyCache& cache);
// Members that do not decode are left absent; bytes that are not a JSON object give an empty,
// incomplete cache.
DecodedCurrencyCache decode(const QByteArray& bytes);
} // namespace CurrencyCacheCodec

} // namespace CurrencyKit
