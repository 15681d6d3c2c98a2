#pragma once

// How the per-device sync files write an item's id: the canonical upper-case 8-4-4-4-12
// form without braces, and read back only in that form, so a peer's odd spelling of an id
// never passes for another item's.

#include <QJsonValue>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>

namespace SyncRecordIds {

QString uuidText(const QUuid& id);
std::optional<QUuid> uuidFrom(const QJsonValue& value);

} // namespace SyncRecordIds

// The records of one version of a peer's file that could not be read: one bad record (a field
// missing, a value of the wrong type, a kind from a newer writer) costs only itself, and the
// rest of the file still counts. Kept with the ids that could still be read, so that a merge
// never takes another device's deletion of such an id while the peer's own record of it stands
// unread: what a peer still has is never removed here because it could not be read.
struct SkippedRecords {
    int count = 0;
    QSet<QUuid> ids;

    // Counts `record` as skipped, keeping its "id" when it is a readable one.
    void add(const QJsonValue& record);
    bool isEmpty() const { return count == 0; }
    bool operator==(const SkippedRecords&) const = default;
};

// What the passes over the peers' files skipped, by device, for as long as each file stands as
// it was read; and the files read anew with records skipped in the last pass, to be said once
// per version of a file.
struct SkippedInPeers {
    QMap<QString, SkippedRecords> byDevice;
    // The paths of the files read in the last pass that had records skipped, with how many.
    QList<std::pair<QString, int>> fresh;

    // Brings the entry of `device` up to date with the version of its file just read at `path`.
    void take(const QString& device, const QString& path, const SkippedRecords& skipped);
    void forget(const QString& device) { byDevice.remove(device); }
    // Every readable id skipped in any peer's file.
    QSet<QUuid> ids() const;
    // "Skipped 2 unreadable records of the snippet sync file /…/Mac.json; read the rest", for
    // the log: `what` names the feature's file.
    static QString line(const QString& what, const QString& path, int count);

    // Peers' files whose names are not UTF-8 (which cannot be read): how many the last pass
    // met, and that count again when it changed with that pass (said once per change), else 0.
    int misnamed = 0;
    int freshMisnamed = 0;
    void takeMisnamed(int count)
    {
        freshMisnamed = count != misnamed ? count : 0;
        misnamed = count;
    }
    // "The clipboard sync folder /… holds 2 files whose names are not UTF-8; they can't be
    // read", for the log.
    static QString misnamedLine(const QString& what, const QString& folder, int count);
    // "2 files in the sync folder can't be read: their names are not UTF-8.", for the window;
    // empty for none.
    static QString misnamedNote(int count);
};
