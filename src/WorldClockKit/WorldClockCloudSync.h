#pragma once

#include "WorldClockKit/WorldClockSyncedList.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

class SyncStorage;
class SyncFileTracker;

namespace WorldClockKit {

// The file work of world-clock sync over the sync-folder kit: this device's list goes into
// "WorldClockSync/<device>.json", the other devices' files come back decoded. Synchronous and
// free of state, so world-clock sync runs it on its own serial worker thread.
namespace WorldClockCloudSync {

inline constexpr char folderName[] = "WorldClockSync";

enum class PublishResult {
    published,
    noFolder,    // the sync container is unavailable
    invalidName, // the device name cannot be a file name; nothing is written
    failed,      // the write failed; the previous file is kept
    unchanged,   // the file holds this list already; nothing was written
    storageFull, // the write failed for lack of space; the previous file is kept
};

// One other device's file, read or refused.
struct PeerList {
    QString deviceName;
    DecodedSyncedList decoded;
};
struct Reading {
    QList<PeerList> peers; // by device name
    QStringList tooLarge;  // paths skipped for their size
};
// The other devices' files: never this device's own, a conflict copy, a link or a file that is
// only a placeholder (a download is asked for).
Reading readOtherDevices(const QString& excluding, const SyncStorage& storage);

// This device's list into its file: written only when it differs from what `files` (see
// `SyncFileTracker`) last wrote there, so a folder at rest is never rewritten.
PublishResult publish(const WorldClockSyncedList& list, const QString& deviceName,
                      const SyncStorage& storage, SyncFileTracker& files);
// Brings `peers` (by device name) up to date with the files that changed since the last pass
// of `files`, their stamps bounded by `now`; the reading holds every peer's list as now known.
// `changed` tells whether any file changed; `folder` and `paths` name what there is to watch.
struct ChangedReading {
    Reading reading;
    bool changed = false;
    QString folder;
    QStringList paths;
};
ChangedReading readChangedOtherDevices(const QString& excluding, const SyncStorage& storage,
                                       SyncFileTracker& files, const QDateTime& now,
                                       QMap<QString, DecodedSyncedList>& peers);

} // namespace WorldClockCloudSync
} // namespace WorldClockKit
