#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// The retired store that once synced dock items between computers. Nothing opens it any more;
// its names stay so that every launch can delete what an older version left behind, and its
// record values stay defined for whoever reads an old copy by hand.
enum class KavoDockSyncedKind { file, image, text };

namespace KavoDockSyncedKinds {
QString rawValue(KavoDockSyncedKind kind);
std::optional<KavoDockSyncedKind> fromRawValue(const QString& raw);
} // namespace KavoDockSyncedKinds

namespace KavoDockSyncPolicy {
inline constexpr std::array<int, 5> sizeCapChoicesMB{5, 10, 25, 50, 100};
inline constexpr int defaultSizeCapMB = 25;
inline constexpr std::array<int, 3> expirationChoicesHours{24, 48, 72};
inline constexpr int defaultExpirationHours = 48;

// Megabytes are decimal.
constexpr bool fits(qint64 bytes, int capMB)
{
    return bytes <= qint64(capMB) * 1000000;
}
QDateTime expiresAt(const QDateTime& addedAt, int windowHours);
bool isExpired(const QDateTime& expiresAt, const QDateTime& now);
} // namespace KavoDockSyncPolicy

namespace KavoDockSyncedStore {
inline constexpr const char* storeName = "KavoDockSynced.store";
// The store file, its two journal companions, its support folder and its asset folder, in the
// order a clean-up deletes them.
QStringList fileNames();
QStringList folderNames();
} // namespace KavoDockSyncedStore
