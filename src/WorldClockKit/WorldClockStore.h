#pragma once

#include "StoreKit/FeatureFile.h"
#include "WorldClockKit/WorldClockZone.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace WorldClockKit {

// What "WorldClock.json" holds: the clocks in order and when that list last changed. Both are
// optional when reading; the model always writes both.
struct WorldClockCache {
    std::optional<QList<WorldClockZone>> zones;
    std::optional<QDateTime> zonesUpdatedAt;

    friend bool operator==(const WorldClockCache&, const WorldClockCache&) = default;
};

// The codec and file of the world clock's list, "WorldClock.json" in the data directory. The
// world-clock model reads it once when it is built and saves after every change. Main thread
// only; the file work is synchronous and goes through StoreKit's feature-file rules, so an
// unreadable file is moved aside to "WorldClock.json.unreadable" by the first save, never
// silently overwritten.
namespace WorldClockStore {

inline constexpr char fileName[] = "WorldClock.json";

// The file in the given data directory (the caller applies the data-directory rule), which is
// created with its parents each time; a failure to create it is left to the save.
QString url(const QString& dataDirectory);

// One compact JSON object {"zones": [...], "zonesUpdatedAt": seconds since 2001}; an absent
// field is left out.
QByteArray encode(const WorldClockCache& cache);
// None when the bytes are not a JSON object, "zones" is present but not a list of zones (one
// bad zone fails the list), or "zonesUpdatedAt" is present but not a number QDateTime can
// hold. A null counts as absent; other keys are ignored.
std::optional<WorldClockCache> decode(const QByteArray& bytes);

using LoadStatus = StoreKit::FeatureFile::LoadStatus;
struct LoadResult {
    WorldClockCache cache;
    LoadStatus status = LoadStatus::missing;
};
// A missing file and one that does not read or decode both give an empty record.
LoadResult load(const QString& path);

struct SaveResult {
    bool written = false;
    QString movedAsidePath; // where an unreadable file was moved first; empty when none
};
SaveResult save(const WorldClockCache& cache, const QString& path);

} // namespace WorldClockStore
} // namespace WorldClockKit
