#pragma once

#include "WorldClockKit/WorldClockSyncedList.h"

#include <QList>
#include <QString>
#include <QStringList>

class SyncStorage;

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
};
PublishResult publish(const WorldClockSyncedList& list, const QString& deviceName,
                      const SyncStorage& storage);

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

} // namespace WorldClockCloudSync
} // namespace WorldClockKit
