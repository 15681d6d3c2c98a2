#include "MyFilesSyncKit/MyFilesCloudSync.h"

#include "SyncFolderKit/SyncFiles.h"
#include "SyncFolderKit/SyncStorage.h"

#include <QFileInfo>

QList<MyFilesSyncedRecord>
MyFilesCloudSync::decodePeer(const QByteArray& bytes, const QDateTime& now, SkippedRecords* skipped)
{
    QList<MyFilesSyncedRecord> records =
        MyFilesSyncedRecord::decode(bytes, skipped).value_or(QList<MyFilesSyncedRecord>{});
    for (MyFilesSyncedRecord& record : records)
        record = record.bounded(now);
    return records;
}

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
MyFilesCloudSync::readOtherDevices(const QString& excluding, const std::optional<QString>& folder,
                                   const QDateTime& now)
{
    QMap<QString, QList<MyFilesSyncedRecord>> devices;
    if (!folder)
        return devices;
    QStringList tooLarge;
    const auto files = SyncFiles::readOtherDevices(*folder, excluding, QStringLiteral("json"),
                                                   maximumPeerFileSize, &tooLarge);
    for (auto it = files.constBegin(); it != files.constEnd(); ++it)
        devices.insert(it.key(), decodePeer(it.value(), now));
    // An oversized file is its device's unreadable file: the device is there, with nothing.
    for (const QString& path : tooLarge) {
        const QString device = QFileInfo(path).completeBaseName();
        if (SyncFiles::isValidDeviceName(device) && !devices.contains(device))
            devices.insert(device, {});
    }
    return devices;
}

void MyFilesCloudSync::publish(const QList<MyFilesSyncedRecord>& records, const QString& deviceName,
                               const std::optional<QString>& folder, Memo& memo)
{
    if (!folder)
        return;
    const auto file = SyncFiles::deviceFile(*folder, deviceName, QStringLiteral("json"));
    if (!file)
        return;
    const QByteArray bytes = MyFilesSyncedRecord::encode(records);
    const auto stamp = SyncFileStamp::of(*file);
    if (memo.published == *file && memo.bytes == bytes && stamp && memo.stamp == stamp)
        return;
    if (!SyncFiles::coordinatedWrite(bytes, *file))
        return;
    memo.published = *file;
    memo.bytes = bytes;
    memo.stamp = SyncFileStamp::of(*file);
}

QMap<QString, QList<MyFilesSyncedRecord>>
MyFilesCloudSync::readOtherDevices(const QString& excluding, const std::optional<QString>& folder,
                                   Memo& memo, const QDateTime& now, SkippedInPeers* skipped)
{
    QMap<QString, QList<MyFilesSyncedRecord>> devices;
    if (skipped)
        *skipped = {};
    if (!folder)
        return devices;
    QMap<QString, Memo::Peer> peers;
    const auto files = SyncFiles::otherDeviceFiles(*folder, excluding, QStringLiteral("json"));
    for (auto it = files.constBegin(); it != files.constEnd(); ++it) {
        const auto stamp = SyncFileStamp::of(it.value());
        const auto known = memo.peers.constFind(it.value());
        if (stamp && known != memo.peers.constEnd() && known->stamp == stamp) {
            peers.insert(it.value(), *known);
            devices.insert(it.key(), known->records);
            if (skipped && !known->skipped.isEmpty())
                skipped->byDevice.insert(it.key(), known->skipped);
            continue;
        }
        bool tooLarge = false;
        SyncFileStamp read;
        const auto bytes = SyncFiles::read(it.value(), maximumPeerFileSize, &tooLarge, &read);
        Memo::Peer peer;
        if (bytes) {
            peer.stamp = read;
            peer.records = decodePeer(*bytes, now, &peer.skipped);
            if (skipped)
                skipped->take(it.key(), it.value(), peer.skipped);
        } else if (tooLarge) {
            peer.stamp = stamp;
        } else {
            continue; // only a placeholder so far
        }
        peers.insert(it.value(), peer);
        devices.insert(it.key(), peer.records);
    }
    memo.peers = peers;
    return devices;
}
