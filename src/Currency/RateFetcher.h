#pragma once

// Fetches one rate table against a base that covers the needed codes: the keyless service
// first; the keyed one only for codes the first lacks, and only with a key. A failure of the
// keyless request is the caller's error; a failure of the keyed one leaves the keyless table.
// Used by `CurrencyModel` alone. Main thread; the requests run through `Platform::Http`.

#include "CurrencyKit/RateTable.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <variant>

class RateFetcher {
public:
    // A table, or our own words for why there is none ("the request timed out").
    using Result = std::variant<CurrencyKit::RateTable, QString>;
    using Completion = std::function<void(const Result&)>;

    static constexpr int timeoutMilliseconds = 30'000;

    // `done` runs once on the main thread, unless `context` is destroyed first.
    void fetchRates(const QString& base, const QStringList& needed, QObject* context,
                    Completion done) const;

    // Tests shorten the time-out to see a stalled service fail.
    int timeoutForTesting = timeoutMilliseconds;
};
