#include "Currency/CurrencyModel.h"

#include "AppSupport/AppStoreOverride.h"
#include "Currency/CurrencyProviderConfig.h"
#include "Platform/Platform.h"
#include "Platform/UserDefaults.h"
#include "StoreKit/FeatureFile.h"

using namespace CurrencyKit;

namespace {

const QString prefix = QStringLiteral("Couldn't refresh rates: ");

bool isCompleteFile(const QByteArray& bytes)
{
    return CurrencyCacheCodec::decode(bytes).isComplete;
}

} // namespace

const QStringList& CurrencyModel::defaultWatchlist()
{
    static const QStringList codes{QStringLiteral("USD"), QStringLiteral("EUR"),
                                   QStringLiteral("GBP"), QStringLiteral("MXN"),
                                   QStringLiteral("TRY")};
    return codes;
}

QString CurrencyModel::filePath()
{
    return DataDirectory::file(fileName);
}

CurrencyModel::CurrencyModel()
{
    enabled_ = Platform::userDefaults().optionalBool(enabledKey).value_or(true);
    const auto read = StoreKit::FeatureFile::read(filePath());
    CurrencyCache cache;
    if (read.status == StoreKit::FeatureFile::ReadStatus::loaded)
        cache = CurrencyCacheCodec::decode(read.bytes).cache;
    table_ = cache.table;
    pinnedPair_ = cache.pinnedPair;
    watchlist_ = cache.watchlist.value_or(defaultWatchlist());
    timer_.setInterval(refreshIntervalMilliseconds);
    connect(&timer_, &QTimer::timeout, this, &CurrencyModel::pollOnce);
}

QList<SupportedCurrency> CurrencyModel::catalog() const
{
    return CurrencyCatalog::all(CurrencyProviderConfig::apiKey().has_value());
}

void CurrencyModel::setTable(const std::optional<RateTable>& table)
{
    if (table == table_)
        return;
    table_ = table;
    emit tableChanged();
    emit changed();
}

void CurrencyModel::setPinnedPair(const std::optional<PinnedPair>& pair)
{
    const bool differs = pair != pinnedPair_;
    pinnedPair_ = pair;
    save();
    if (differs)
        emit changed();
}

void CurrencyModel::setWatchlist(const QStringList& codes)
{
    const bool differs = codes != watchlist_;
    watchlist_ = codes;
    save();
    if (differs) {
        emit watchlistChanged();
        emit changed();
    }
}

void CurrencyModel::addToWatchlist(const QString& code)
{
    if (watchlist_.contains(code))
        return;
    setWatchlist(watchlist_ + QStringList{code});
}

void CurrencyModel::removeFromWatchlist(const QString& code)
{
    QStringList rest = watchlist_;
    rest.removeAll(code);
    setWatchlist(rest);
}

void CurrencyModel::setEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    Platform::userDefaults().setBool(enabledKey, enabled);
    emit changed();
    if (AppStoreOverride::isOverridden())
        return;
    if (enabled)
        startPolling();
    else
        timer_.stop();
}

void CurrencyModel::setFetchError(const std::optional<QString>& error)
{
    if (error == fetchError_)
        return;
    fetchError_ = error;
    emit changed();
}

QStringList CurrencyModel::neededCodes() const
{
    QStringList codes = watchlist_;
    if (pinnedPair_)
        codes << pinnedPair_->from << pinnedPair_->to;
    return codes;
}

void CurrencyModel::refresh()
{
    fetcher_.fetchRates(
        QStringLiteral("USD"), neededCodes(), this, [this](const RateFetcher::Result& result) {
            if (const auto* table = std::get_if<RateTable>(&result)) {
                setTable(*table);
                setFetchError(std::nullopt);
                save();
            } else {
                setFetchError(prefix + std::get<QString>(result) + QLatin1Char('.'));
            }
            ++refreshesFinished_;
            emit refreshFinished();
        });
}

void CurrencyModel::startPolling()
{
    timer_.start();
    refresh();
}

void CurrencyModel::save()
{
    const CurrencyCache cache{table_, pinnedPair_, watchlist_};
    // A damaged file, or one that lost a member on reading, is kept aside before the first
    // save replaces it.
    StoreKit::FeatureFile::write(filePath(), CurrencyCacheCodec::encode(cache), isCompleteFile);
}
