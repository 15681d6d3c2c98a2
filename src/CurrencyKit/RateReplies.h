#pragma once

// What the two rate services answer, and how their answers make one table: the keyless
// service always, the keyed one only for needed codes the first lacks. Pure; the currency
// folder's `RateFetcher` does the requests.

#include "CurrencyKit/RateTable.h"

#include <QByteArray>
#include <QSet>
#include <QStringList>

#include <optional>

namespace CurrencyKit::RateReplies {

struct Reply {
    QString base;
    QMap<QString, double> rates;
};

// {"base": "USD", "rates": {"EUR": 0.92, …}}; none when either member is missing or mistyped.
std::optional<Reply> decodeKeyless(const QByteArray& body);
// {"base_code": "USD", "conversion_rates": {…}}; likewise.
std::optional<Reply> decodeKeyed(const QByteArray& body);

// The needed codes the keyless table lacks (its base counts as present).
QSet<QString> missingCodes(const QStringList& needed, const RateTable& keyless);
// The keyless table with the keyed rates of the missing codes added; nothing else is taken.
RateTable merged(const RateTable& keyless, const Reply& keyed, const QSet<QString>& missing,
                 const QDateTime& now);

// The API key as "CurrencyAPIKey" holds it: a non-empty string that can stand as one URL path
// segment. A key with "/", "?", "#" or white space counts as absent, so it can never reach
// another path or host.
std::optional<QString> validKey(const std::optional<QString>& value);

} // namespace CurrencyKit::RateReplies
