#include "WorldClockKit/WorldClockCloudSync.h"

#include "SyncFolderKit/SyncFiles.h"
#include "SyncFolderKit/SyncStorage.h"

namespace WorldClockKit::WorldClockCloudSync {

namespace {
const QString extension = QStringLiteral("json");
}

PublishResult publish(const WorldClockSyncedList& list, const QString& deviceName,
                      const SyncStorage& storage)
{
    if (!SyncFiles::isValidName(deviceName))
        return PublishResult::invalidName;
    const auto folder = storage.directory(QLatin1String(folderName));
    if (!folder)
        return PublishResult::noFolder;
    const auto file = SyncFiles::deviceFile(*folder, deviceName, extension);
    if (!file)
        return PublishResult::invalidName;
    const QByteArray bytes = list.encode();
    SyncFiles::publish(bytes, *file);
    const auto back = SyncFiles::read(*file);
    return back && *back == bytes ? PublishResult::published : PublishResult::failed;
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

} // namespace WorldClockKit::WorldClockCloudSync
