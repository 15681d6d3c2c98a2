#pragma once

// Which of the other devices' synced records are new here, which copy to take when several
// devices hold one, and how many fit into this device's history. Pure; any thread.

#include "ClipboardHistoryKit/ClipboardCloudSync.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QSet>
#include <QUuid>

#include <functional>

namespace ClipboardSyncMerge {

struct Dated {
    QUuid id;
    QDateTime createdAt;
    bool operator==(const Dated&) const = default;
};

// At most one record per id, none this device holds and none with the excluded text; of
// several copies the earliest wins (on equal times the device whose name sorts first by
// Unicode scalars, then the earlier place in its list). Newest first.
QList<ClipboardCloudClip> newClips(const QMap<QString, ClipboardSyncedState>& states,
                                   const QSet<QUuid>& existingIDs, const QString& excludedText);
QList<ClipboardCloudRichClip> newRichClips(const QMap<QString, ClipboardSyncedState>& states,
                                           const QSet<QUuid>& existingIDs);
// The incoming ids that would be among the `limit` newest unpinned items of the merged
// history; declined ids never are.
QSet<QUuid> incomingWithinLimit(const QList<Dated>& incoming, const QList<Dated>& localUnpinned,
                                qint64 limit, const QSet<QUuid>& declined);

// This device's history as a merge sees it.
struct MergeBase {
    // Every id held here, pinned or not, and the ids of deletions still remembered: a peer
    // never brings back what was removed here.
    QSet<QUuid> existingIDs;
    QList<Dated> localUnpinned;
    qint64 limit = 0;

    // A pinned record never takes one of the newest places, so it never keeps an incoming
    // one out.
    void hold(const QUuid& id, const QDateTime& createdAt, bool pinned);
};

// What the peers offer that is new here, newest first, and which of it fits.
struct Incoming {
    QList<ClipboardCloudClip> texts;
    QList<ClipboardCloudRichClip> riches;
    QSet<QUuid> accepted;
    // Text and rich records together, declined ones included.
    qsizetype offered = 0;
};

// The new records of the peers' states (never the self-check's pasteboard text) and the ones
// among them that fit into the history; the worker picks the assets to read by it and the
// import takes the records by it, so both agree.
Incoming incoming(const QMap<QString, ClipboardSyncedState>& states, const MergeBase& base,
                  const QSet<QUuid>& declined);

// Positions of rows to delete so each id keeps one row: the first pinned one, else the
// earliest (the earlier position on equal dates). Ascending.
template <typename Row>
QList<int> duplicateRowsToRemove(const QList<Row>& rows, const std::function<QUuid(const Row&)>& id,
                                 const std::function<bool(const Row&)>& isPinned,
                                 const std::function<QDateTime(const Row&)>& createdAt)
{
    QMap<QUuid, QList<int>> groups;
    QList<QUuid> order;
    for (int i = 0; i < rows.size(); ++i) {
        const QUuid key = id(rows.at(i));
        if (!groups.contains(key))
            order << key;
        groups[key] << i;
    }
    QList<int> remove;
    for (const QUuid& key : order) {
        const QList<int>& group = groups[key];
        if (group.size() < 2)
            continue;
        int keep = -1;
        for (int position : group) {
            if (isPinned(rows.at(position))) {
                keep = position;
                break;
            }
        }
        if (keep < 0) {
            keep = group.first();
            for (int position : group) {
                if (createdAt(rows.at(position)) < createdAt(rows.at(keep)))
                    keep = position;
            }
        }
        for (int position : group) {
            if (position != keep)
                remove << position;
        }
    }
    std::sort(remove.begin(), remove.end());
    return remove;
}

} // namespace ClipboardSyncMerge
