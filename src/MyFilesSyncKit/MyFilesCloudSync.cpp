#include "MyFilesSyncKit/MyFilesCloudSync.h"

#include "SyncFolderKit/SyncFiles.h"
#include "SyncFolderKit/SyncStorage.h"

#include <QFileInfo>

std::optional<QString> MyFilesCloudSync::directory()
{
    return SyncStorage::shared().directory(folderName);
}

void MyFilesCloudSync::publish(const QList<MyFilesSyncedRecord>& records, const QString& deviceName,
                               const std::optional<QString>& folder)
{
    if (!folder)
        return;
    const auto file = SyncFiles::deviceFile(*folder, deviceName, QStringLiteral("json"));
    if (!file)
        return;
    SyncFiles::coordinatedWrite(MyFilesSyncedRecord::encode(records), *file);
}

QMap<QString, QList<MyFilesSyncedRecord>>
MyFilesCloudSync::readOtherDevices(const QString& excluding, const std::optional<QString>& folder)
{
    QMap<QString, QList<MyFilesSyncedRecord>> devices;
    if (!folder)
        return devices;
    QStringList tooLarge;
    const auto files = SyncFiles::readOtherDevices(*folder, excluding, QStringLiteral("json"),
                                                   maximumPeerFileSize, &tooLarge);
    for (auto it = files.constBegin(); it != files.constEnd(); ++it)
        devices.insert(
            it.key(),
            MyFilesSyncedRecord::decode(it.value()).value_or(QList<MyFilesSyncedRecord>{}));
    // An oversized file is its device's unreadable file: the device is there, with nothing.
    for (const QString& path : tooLarge) {
        const QString device = QFileInfo(path).completeBaseName();
        if (SyncFiles::isValidDeviceName(device) && !devices.contains(device))
            devices.insert(device, {});
    }
    return devices;
}
