#include "Weather/WeatherStore.h"

#include "AppSupport/AppStoreOverride.h"
#include "StoreKit/FeatureFile.h"

#include <QDir>

namespace WeatherStore {

QString url()
{
    return QDir(DataDirectory::directory()).filePath(QLatin1String(fileName));
}

WeatherForecastKit::WeatherCache load()
{
    const auto file = StoreKit::FeatureFile::read(url());
    if (file.status != StoreKit::FeatureFile::ReadStatus::loaded)
        return {};
    return WeatherForecastKit::WeatherCache::decoded(file.bytes)
        .value_or(WeatherForecastKit::WeatherCache{});
}

bool save(const WeatherForecastKit::WeatherCache& cache)
{
    const auto bytes = cache.encoded();
    if (!bytes)
        return false;
    return StoreKit::FeatureFile::write(
               url(), *bytes,
               [](const QByteArray& existing) {
                   return WeatherForecastKit::WeatherCache::decoded(existing).has_value();
               })
        .written;
}

} // namespace WeatherStore
