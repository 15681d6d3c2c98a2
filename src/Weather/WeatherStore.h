#pragma once

#include "WeatherForecastKit/WeatherCache.h"

#include <QString>

// Where "Weather.json" lies (the data directory, by the "APP_STORE" rule) and how it is read
// and written: through the shared feature file, so a file that does not read is moved aside
// as "Weather.json.unreadable" before the first save and never silently replaced.
namespace WeatherStore {

inline constexpr char fileName[] = "Weather.json";

// Worked out anew at every use; the directory is created.
QString url();
// The cache, or one with every field absent when the file is missing, unreadable or malformed.
WeatherForecastKit::WeatherCache load();
// Encodes and writes atomically; false when encoding or writing failed (nothing changes then).
bool save(const WeatherForecastKit::WeatherCache& cache);

} // namespace WeatherStore
