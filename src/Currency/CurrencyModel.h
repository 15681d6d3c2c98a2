#pragma once

// The currency converter's one model (`AppModel::currency`): the rate table every conversion
// uses, the watchlist the panels show, the pair the menu-bar icon prices, the text of the last
// failed refresh and the converter's switch. It refreshes on demand and, while polling, every
// hour, and keeps table, pair and watchlist in "Currency.json". Main thread only.

#include "Currency/RateFetcher.h"
#include "CurrencyKit/CurrencyCache.h"
#include "CurrencyKit/RateTableSource.h"

#include <QStringList>
#include <QTimer>

#include <optional>

class CurrencyModel final : public CurrencyKit::RateTableSource {
    Q_OBJECT
public:
    static inline const QString enabledKey = QStringLiteral("currency.enabled");
    static inline const QString fileName = QStringLiteral("Currency.json");
    static constexpr int refreshIntervalMilliseconds = 3600 * 1000;
    static const QStringList& defaultWatchlist();

    // Reads the switch and the file; fetches nothing, starts no timer.
    CurrencyModel();

    std::optional<CurrencyKit::RateTable> table() const override { return table_; }
    QList<CurrencyKit::SupportedCurrency> catalog() const override;
    void setTable(const std::optional<CurrencyKit::RateTable>& table);
    const std::optional<QString>& fetchError() const { return fetchError_; }
    const std::optional<CurrencyKit::PinnedPair>& pinnedPair() const { return pinnedPair_; }
    // Saves on every set, notifies only on a change.
    void setPinnedPair(const std::optional<CurrencyKit::PinnedPair>& pair);
    const QStringList& watchlist() const { return watchlist_; }
    void setWatchlist(const QStringList& codes);
    void addToWatchlist(const QString& code);
    void removeFromWatchlist(const QString& code);
    bool isEnabled() const { return enabled_; }
    // On a change: writes "currency.enabled"; outside test isolation starts or stops polling.
    void setEnabled(bool enabled);

    // One refresh now; a failure lands in `fetchError`, the table stays.
    void refresh();
    // Refreshes now and every hour; again restarts the hour.
    void startPolling();
    bool isPolling() const { return timer_.isActive(); }
    // What the hourly timer does when it fires.
    void pollOnce() { refresh(); }
    int refreshesFinished() const { return refreshesFinished_; }

    RateFetcher& fetcherForTesting() { return fetcher_; }
    static QString filePath();

signals:
    void changed();
    void watchlistChanged();
    void refreshFinished();

private:
    void save();
    QStringList neededCodes() const;
    void setFetchError(const std::optional<QString>& error);

    RateFetcher fetcher_;
    std::optional<CurrencyKit::RateTable> table_;
    std::optional<QString> fetchError_;
    std::optional<CurrencyKit::PinnedPair> pinnedPair_;
    QStringList watchlist_;
    bool enabled_ = true;
    QTimer timer_;
    int refreshesFinished_ = 0;
};
