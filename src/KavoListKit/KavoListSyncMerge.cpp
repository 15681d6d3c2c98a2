#include "KavoListKit/KavoListSyncMerge.h"

#include "SyncFolderKit/SyncFileTracker.h"

qint64 KavoListSyncMerge::syncedSize(const TextReplacement& item)
{
    if (item.imageData)
        return item.imageData->size();
    return item.phrase.toUtf8().size();
}

KavoListSyncedRecord KavoListSyncMerge::record(const TextReplacement& item)
{
    KavoListSyncedRecord record;
    record.id = item.id;
    record.kind =
        item.kind == ReplacementKind::image ? KavoListSyncedKind::image : KavoListSyncedKind::text;
    record.shortcut = item.shortcut;
    record.phrase = item.phrase;
    record.imageData = item.imageData;
    record.imageType = item.imageType;
    record.updatedAt = item.updatedAt;
    record.name = item.name;
    record.richTextData = item.richTextData;
    return record;
}

QList<KavoListSyncedRecord> KavoListSyncMerge::publishable(const QList<TextReplacement>& items,
                                                           const KavoListTombstones& marks,
                                                           qint64 capMB)
{
    QList<KavoListSyncedRecord> records;
    for (const TextReplacement& item : items) {
        // An item deleted here but still in the store for a moment travels as its deletion only.
        const auto mark = marks.constFind(item.id);
        if (mark != marks.constEnd() && !(item.updatedAt > *mark))
            continue;
        if (KavoListSyncPolicy::fits(syncedSize(item), capMB))
            records << record(item);
    }
    for (auto it = marks.begin(); it != marks.end(); ++it)
        records << KavoListSyncedRecord::deletion(it.key(), it.value());
    return records;
}

QList<KavoListSyncedRecord> KavoListSyncMerge::bounded(QList<KavoListSyncedRecord> records,
                                                       const QDateTime& now)
{
    for (auto& record : records) {
        record.updatedAt = SyncStamps::bounded(record.updatedAt, now);
        if (record.deletedAt)
            record.deletedAt = SyncStamps::bounded(*record.deletedAt, now);
    }
    return records;
}

KavoListTombstones KavoListSyncMerge::unexpired(const KavoListTombstones& marks,
                                                const QDateTime& now)
{
    KavoListTombstones kept;
    for (auto it = marks.begin(); it != marks.end(); ++it) {
        if (!KavoListSyncPolicy::isStaleTombstone(it.value(), now))
            kept.insert(it.key(), it.value());
    }
    return kept;
}

QList<qsizetype> KavoListSyncMerge::repairDuplicateIds(QList<TextReplacement>& items)
{
    QList<qsizetype> changed;
    QSet<QUuid> seen;
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (seen.contains(items[i].id)) {
            items[i].id = QUuid::createUuid();
            changed << i;
        }
        seen.insert(items[i].id);
    }
    return changed;
}

QHash<QUuid, KavoListSyncedRecord>
KavoListSyncMerge::winners(const QMap<QString, QList<KavoListSyncedRecord>>& devices,
                           const QSet<QUuid>& unread)
{
    QHash<QUuid, KavoListSyncedRecord> result;
    for (const auto& records : devices) {
        for (const auto& record : records) {
            const auto found = result.constFind(record.id);
            if (found == result.constEnd() || record.updatedAt > found->updatedAt)
                result.insert(record.id, record);
        }
    }
    // The unread record may be the newer one: the item waits until it reads.
    for (const QUuid& id : unread) {
        const auto found = result.constFind(id);
        if (found != result.constEnd() && found->isDeletion())
            result.erase(found);
    }
    return result;
}

void KavoListSyncMerge::apply(const KavoListSyncedRecord& record, TextReplacement& item)
{
    item.kind =
        record.kind == KavoListSyncedKind::image ? ReplacementKind::image : ReplacementKind::text;
    item.shortcut = record.shortcut;
    item.phrase = record.phrase;
    item.imageData = record.imageData;
    item.imageType = record.imageType;
    if (record.name)
        item.name = *record.name;
    if (record.richTextData)
        item.richTextData = record.richTextData;
    item.updatedAt = record.updatedAt;
}

TextReplacement KavoListSyncMerge::localItem(const KavoListSyncedRecord& record)
{
    TextReplacement item;
    if (record.kind == KavoListSyncedKind::image && record.imageData && record.imageType) {
        item = TextReplacement::image(record.shortcut, *record.imageData, *record.imageType,
                                      record.updatedAt);
        item.phrase = record.phrase;
    } else {
        item = TextReplacement::text(record.shortcut, record.phrase, record.updatedAt);
    }
    item.id = record.id;
    item.name = record.name.value_or(QString());
    item.richTextData = record.richTextData;
    return item;
}

KavoListSyncMerge::Plan KavoListSyncMerge::plan(const QList<TextReplacement>& local,
                                                const QHash<QUuid, KavoListSyncedRecord>& winners,
                                                const KavoListTombstones& marks)
{
    QHash<QUuid, qsizetype> index;
    for (qsizetype i = 0; i < local.size(); ++i)
        index.insert(local.at(i).id, i);
    Plan result;
    for (const auto& winner : winners) {
        if (!winner.isDeletion() && winner.imageType &&
            !KavoListTypes::isImageType(*winner.imageType)) {
            result.refusedTypes << std::pair{winner.id, *winner.imageType};
            continue;
        }
        // Our own deletion competes too: a copy not later than it stays deleted.
        const auto mark = marks.constFind(winner.id);
        if (!winner.isDeletion() && mark != marks.constEnd() && !(winner.updatedAt > *mark))
            continue;
        const auto found = index.constFind(winner.id);
        if (found != index.constEnd()) {
            if (!(winner.updatedAt > local.at(*found).updatedAt))
                continue;
            if (winner.isDeletion())
                result.removals << *found;
            else
                result.updates << std::pair{*found, winner};
        } else if (!winner.isDeletion()) {
            result.insertions << localItem(winner);
        }
    }
    return result;
}
