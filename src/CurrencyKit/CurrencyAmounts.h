#pragma once

// The rules the currency list panel and the floating converter share: the typed amount, what
// each other row or card shows, its rate line, and what a click on it makes active.

#include "CurrencyKit/RateTable.h"

#include <QStringList>

#include <optional>

namespace CurrencyKit::CurrencyAmounts {

// The typed amount: an optional sign, digits with an optional point and fraction, an optional
// exponent, nothing else (no white space, comma, hex, inf or nan). None otherwise.
std::optional<double> parse(const QString& text);
// The amount converted from `activeCode` into `code`, as `CurrencyDisplay::amount` writes it;
// empty when the amount does not parse, there is no table, a rate is missing or the result is
// not finite.
QString amountText(const QString& activeAmount, const QString& activeCode, const QString& code,
                   const std::optional<RateTable>& table);
// "1 USD = 0.9200 EUR"; none without a table or a rate.
std::optional<QString> rateText(const QString& activeCode, const QString& code,
                                const std::optional<RateTable>& table);
// Why a copy of the amount converted into `code` has nothing to copy, as the converter says it
// instead of copying nothing silently: "Nothing to copy" for an empty amount, "Not a number"
// for one that does not parse, "No rates yet" without a table, "No rate for <code>" for the
// currency the table lacks. None when there is an amount to copy.
std::optional<QString> refusedCopyReason(const QString& activeAmount, const QString& activeCode,
                                         const QString& code,
                                         const std::optional<RateTable>& table);
// The amount a clicked row starts with: the text it showed, or "1" when it showed nothing.
QString activatedAmount(const QString& shownText);
// The active code kept valid when a view comes on screen: unchanged while in the watchlist,
// else the first code, else "USD".
QString validActiveCode(const QString& activeCode, const QStringList& watchlist);
// The height of the floating converter's visible card area: n cards of 62 with 10 between, n
// at most 6 (more scroll). 0 for none.
double cardAreaHeight(qsizetype count);
// Rates older than this show as stale.
inline constexpr double staleAfterSeconds = 10800;

} // namespace CurrencyKit::CurrencyAmounts
