#pragma once

// How one poll of snippet sync decides: which items go into this device's file, which of the
// other devices' records wins for each id, and what the winners do to the local items. The
// newest `updatedAt` wins; a record with the same stamp as the local item leaves it alone; a
// record not later than this device's own deletion mark for its id never brings the item back.
// Pure functions; any thread.

#include "KavoListKit/KavoListSyncRecords.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>

namespace KavoListSyncMerge {

// The bytes an item counts against the size cap: its image bytes, else its text in UTF-8.
qint64 syncedSize(const TextReplacement& item);
KavoListSyncedRecord record(const TextReplacement& item);
// The item records of the items within the cap, in the order given, then one deletion record
// per mark.
QList<KavoListSyncedRecord> publishable(const QList<TextReplacement>& items,
                                        const KavoListTombstones& marks, qint64 capMB);

// A peer's records with their stamps bounded by `now` (see `SyncStamps::bounded`).
QList<KavoListSyncedRecord> bounded(QList<KavoListSyncedRecord> records, const QDateTime& now);

// The marks not older than the retention at `now`.
KavoListTombstones unexpired(const KavoListTombstones& marks, const QDateTime& now);

// Gives a new id to every item whose id an earlier item already has; the indexes changed.
QList<qsizetype> repairDuplicateIds(QList<TextReplacement>& items);

// One record per id over all devices: the strictly latest `updatedAt`; of equal stamps the first
// met (devices in map order, records in file order). A deletion of an id in `unread` (a peer's
// record of it that did not read, see `SkippedRecords`) is not taken: that record may be newer.
QHash<QUuid, KavoListSyncedRecord>
winners(const QMap<QString, QList<KavoListSyncedRecord>>& devices, const QSet<QUuid>& unread = {});

// Copies a peer's version into an existing item (id and creation time stay; an absent name or
// rich text keeps the item's, absent image fields clear its).
void apply(const KavoListSyncedRecord& record, TextReplacement& item);
// A new local item from a peer's item record; an image record without its data or type becomes
// a text item.
TextReplacement localItem(const KavoListSyncedRecord& record);

struct Plan {
    // Index into the local items → the record to copy into it.
    QList<std::pair<qsizetype, KavoListSyncedRecord>> updates;
    QList<qsizetype> removals;
    QList<TextReplacement> insertions;
    // Winners left out because their picture type is not one a snippet may hold: id → type.
    QList<std::pair<QUuid, QString>> refusedTypes;
    bool changed() const
    {
        return !updates.isEmpty() || !removals.isEmpty() || !insertions.isEmpty();
    }
};

// What the winners do to the local items (whose ids are unique). A record whose image type is
// not in `KavoListTypes::imageTypes` changes nothing and is listed in `refusedTypes`.
Plan plan(const QList<TextReplacement>& local, const QHash<QUuid, KavoListSyncedRecord>& winners,
          const KavoListTombstones& marks);

} // namespace KavoListSyncMerge
