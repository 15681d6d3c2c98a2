#pragma once

// The half of snippet sync that needs no window: the record a device publishes for each item or
// deletion, the per-device file of such records in the "KavoListSync" folder, the size caps and
// the age of deletion marks, and this device's own file of deletion marks
// ("KavoListTombstones.json", beside "KavoList.store", never in the sync folder). Keeps no state;
// any thread.

#include "KavoListKit/TextReplacement.h"

#include "SyncFolderKit/SyncRecordIds.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>

class SyncStorage;
class SyncFileTracker;
enum class SyncPublishOutcome;

enum class KavoListSyncedKind { text, image };

struct KavoListSyncedRecord {
    QUuid id;
    KavoListSyncedKind kind = KavoListSyncedKind::text;
    QString shortcut;
    QString phrase;
    std::optional<QByteArray> imageData;
    std::optional<QString> imageType;
    QDateTime updatedAt;
    std::optional<QDateTime> deletedAt;
    std::optional<QString> name;
    std::optional<QByteArray> richTextData;

    bool operator==(const KavoListSyncedRecord&) const = default;
    bool isDeletion() const { return deletedAt.has_value(); }

    // The record of a deletion at `at`: kind text, empty shortcut and phrase, nothing else.
    static KavoListSyncedRecord deletion(const QUuid& id, const QDateTime& at);
};

namespace KavoListSyncFile {
// A compact JSON array of the records, absent fields left out.
QByteArray encode(const QList<KavoListSyncedRecord>& records);
// The records of a file; none when the file is not a JSON array. A record that does not read
// (a required field missing or of the wrong type, a kind not "text" or "image") is left out
// alone and counted in `skipped`: one bad record never costs the device's others.
std::optional<QList<KavoListSyncedRecord>> decode(const QByteArray& bytes,
                                                  SkippedRecords* skipped = nullptr);
} // namespace KavoListSyncFile

namespace KavoListSyncPolicy {
inline constexpr int sizeCapChoicesMB[] = {5, 10, 25, 50, 100};
inline constexpr int defaultSizeCapMB = 25;
inline constexpr int tombstoneRetentionDays = 30;
inline constexpr qint64 tombstoneRetentionSeconds = 2'592'000;
// At most `capMB` decimal megabytes; a cap past what 64 bits hold fits everything.
bool fits(qint64 bytes, qint64 capMB);
// More than 30 days (of 86,400 s) old; exactly 30 days is not stale.
bool isStaleTombstone(const QDateTime& deletedAt, const QDateTime& now);
} // namespace KavoListSyncPolicy

// This device's deletion marks: item id → time of deletion.
using KavoListTombstones = QHash<QUuid, QDateTime>;

class KavoListTombstoneStore {
public:
    static inline const QString fileName = QStringLiteral("KavoListTombstones.json");
    explicit KavoListTombstoneStore(const QString& directory);
    const QString& url() const { return url_; }
    // The stored marks; empty when the file is missing, unreadable or does not decode.
    KavoListTombstones load() const;
    // Replaces the file atomically; an unreadable file is moved aside first, and a failed write
    // leaves the old file.
    void save(const KavoListTombstones& marks) const;

private:
    QString url_;
};

namespace KavoListCloudSync {
inline const QString folderName = QStringLiteral("KavoListSync");
// A peer's file above this is not read: Base64 of the largest size cap, with room for the rest.
inline constexpr qint64 maximumPeerFileSize = 150'000'000;
// None also when the folder is refused (a link, see `SyncStorage::directory`).
std::optional<QString> directory(const SyncStorage& storage, QString* refusal = nullptr);
// Writes this device's whole file; nothing when the folder is missing or the name is refused.
void publish(const QList<KavoListSyncedRecord>& records, const QString& deviceName,
             const SyncStorage& storage);
// Writes this device's file in `folder` through `files`, unless it holds these records already;
// `failed` when the name is refused.
SyncPublishOutcome publish(const QList<KavoListSyncedRecord>& records, const QString& deviceName,
                           const QString& folder, SyncFileTracker& files);
// Brings `peers` up to date with the other devices' files in `folder` that changed since the
// last pass of `files` (stamps bounded by `now`); true when any device's records changed.
// Fills `paths` with the peer files there are, and keeps `skipped` up to date with what their
// records that did not read were.
bool readChangedOtherDevices(const QString& excluding, const QString& folder,
                             SyncFileTracker& files, const QDateTime& now,
                             QMap<QString, QList<KavoListSyncedRecord>>& peers,
                             QStringList* paths = nullptr, SkippedInPeers* skipped = nullptr);
// The other devices' records by device name; a file that does not decode gives its device an
// empty list.
QMap<QString, QList<KavoListSyncedRecord>> readOtherDevices(const QString& excluding,
                                                            const SyncStorage& storage);
} // namespace KavoListCloudSync
