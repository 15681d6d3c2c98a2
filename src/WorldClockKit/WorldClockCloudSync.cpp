#include "WorldClockKit/WorldClockCloudSync.h"

#include "SyncFolderKit/SyncFileTracker.h"
#include "SyncFolderKit/SyncFiles.h"
#include "SyncFolderKit/SyncPeerReader.h"
#include "SyncFolderKit/SyncStorage.h"

namespace WorldClockKit::WorldClockCloudSync {

namespace {
const QString extension = QStringLiteral("json");
}

Reading readOtherDevices(const QString& excluding, const SyncStorage& storage)
{
    Reading reading;
    const auto folder = storage.directory(QLatin1String(folderName));
    if (!folder)
        return reading;
    const auto files =
        SyncFiles::readOtherDevices(*folder, excluding, extension, &reading.tooLarge);
    for (auto it = files.constBegin(); it != files.constEnd(); ++it)
        reading.peers.append({it.key(), WorldClockSyncedList::decode(it.value())});
    return reading;
}

PublishResult publish(const WorldClockSyncedList& list, const QString& deviceName,
                      const SyncStorage& storage, SyncFileTracker& files)
{
    if (!SyncFiles::isValidName(deviceName))
        return PublishResult::invalidName;
    const auto folder = storage.directory(QLatin1String(folderName));
    if (!folder)
        return PublishResult::noFolder;
    const auto file = SyncFiles::deviceFile(*folder, deviceName, extension);
    if (!file)
        return PublishResult::invalidName;
    switch (files.publish(list.encode(), *file)) {
    case SyncPublishOutcome::written:
        return PublishResult::published;
    case SyncPublishOutcome::unchanged:
        return PublishResult::unchanged;
    case SyncPublishOutcome::storageFull:
        return PublishResult::storageFull;
    case SyncPublishOutcome::failed:
        break;
    }
    return PublishResult::failed;
}

ChangedReading readChangedOtherDevices(const QString& excluding, const SyncStorage& storage,
                                       SyncFileTracker& files, const QDateTime& now,
                                       QMap<QString, DecodedSyncedList>& peers)
{
    ChangedReading result;
    const auto folder = storage.directory(QLatin1String(folderName));
    if (!folder)
        return result;
    result.folder = *folder;
    // A file that does not decode stays its device's entry: the reading tells it as refused.
    const auto pass = SyncPeerReader::readChanged(
        files, {.folder = *folder, .excluding = excluding, .extension = extension}, peers, nullptr,
        [&now](const QByteArray& bytes, SkippedRecords&) {
            DecodedSyncedList decoded = WorldClockSyncedList::decode(bytes);
            // A peer's clock far ahead would otherwise outrank every later change made here.
            if (decoded.list)
                decoded.list->updatedAt = SyncStamps::bounded(decoded.list->updatedAt, now);
            return std::optional(std::move(decoded));
        });
    result.reading.tooLarge = pass.tooLarge;
    result.paths = pass.files;
    result.changed = pass.changed();
    for (auto it = peers.cbegin(); it != peers.cend(); ++it)
        result.reading.peers.append({it.key(), it.value()});
    return result;
}

} // namespace WorldClockKit::WorldClockCloudSync
