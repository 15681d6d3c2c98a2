#pragma once

// The rules that merge the records of all devices: the newest record of an id wins, a
// tombstone newer than the live record removes the favourite, and one file saved on two
// devices stays one favourite.

#include "MyFilesSyncKit/MyFilesSyncedRecord.h"

#include <QList>
#include <QSet>

class MyFilesSyncPolicy final {
public:
    MyFilesSyncPolicy() = delete;

    static constexpr int tombstoneRetentionDays = 30;

    // Deleted more than the retention before `now`; exactly the retention is not stale.
    static bool isStaleTombstone(double deletedAt, double now);
    // The live records of every device's list (this device's first), one per id and per
    // reference, ordered by sort order and then id text.
    static QList<MyFilesSyncedRecord> merge(const QList<QList<MyFilesSyncedRecord>>& lists);
    // The ids whose newest record is a tombstone, but for those in `unread`: a peer's record of
    // the id did not read (see `SkippedRecords`) and may be the newer one.
    static QSet<QUuid> removedIDs(const QList<QList<MyFilesSyncedRecord>>& lists,
                                  const QSet<QUuid>& unread = {});
};
