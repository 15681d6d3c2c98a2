#include "MyFilesSyncKit/MyFilesSyncPolicy.h"

#include <QHash>

namespace {

// The newest record per id in the order the ids first appear; on equal times the first seen.
QList<MyFilesSyncedRecord> newestPerID(const QList<QList<MyFilesSyncedRecord>>& lists)
{
    QList<MyFilesSyncedRecord> chosen;
    QHash<QUuid, qsizetype> position;
    for (const auto& list : lists) {
        for (const MyFilesSyncedRecord& record : list) {
            const auto found = position.constFind(record.id);
            if (found == position.constEnd()) {
                position.insert(record.id, chosen.size());
                chosen.append(record);
            } else if (chosen[*found].updatedAt < record.updatedAt) {
                chosen[*found] = record;
            }
        }
    }
    return chosen;
}

} // namespace

bool MyFilesSyncPolicy::isStaleTombstone(double deletedAt, double now)
{
    return now - deletedAt > tombstoneRetentionDays * 86'400.0;
}

QList<MyFilesSyncedRecord> MyFilesSyncPolicy::merge(const QList<QList<MyFilesSyncedRecord>>& lists)
{
    QList<MyFilesSyncedRecord> kept;
    QHash<CloudReference, qsizetype> byReference;
    for (const MyFilesSyncedRecord& record : newestPerID(lists)) {
        if (record.isTombstone())
            continue;
        const auto found = byReference.constFind(record.reference);
        if (found == byReference.constEnd()) {
            byReference.insert(record.reference, kept.size());
            kept.append(record);
            continue;
        }
        MyFilesSyncedRecord& current = kept[*found];
        const bool earlier =
            record.updatedAt < current.updatedAt ||
            (record.updatedAt == current.updatedAt &&
             MyFilesSyncedRecord::idText(record.id) < MyFilesSyncedRecord::idText(current.id));
        if (earlier)
            current = record;
    }
    std::stable_sort(
        kept.begin(), kept.end(), [](const MyFilesSyncedRecord& a, const MyFilesSyncedRecord& b) {
            if (a.sortOrder != b.sortOrder)
                return a.sortOrder < b.sortOrder;
            return MyFilesSyncedRecord::idText(a.id) < MyFilesSyncedRecord::idText(b.id);
        });
    return kept;
}

QSet<QUuid> MyFilesSyncPolicy::removedIDs(const QList<QList<MyFilesSyncedRecord>>& lists,
                                          const QSet<QUuid>& unread)
{
    QSet<QUuid> removed;
    for (const MyFilesSyncedRecord& record : newestPerID(lists)) {
        if (record.isTombstone() && !unread.contains(record.id))
            removed.insert(record.id);
    }
    return removed;
}
