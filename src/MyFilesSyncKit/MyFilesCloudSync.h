#pragma once

// The per-device file of My Files sync: one JSON array per device, named after the device, in
// the sync folder "MyFilesSync". Each device writes only its own file and reads the others'.
// Nothing here reports a failure: the next pass tries again. Any thread may call these.

#include "MyFilesSyncKit/MyFilesSyncedRecord.h"

#include <QMap>

#include <optional>

class MyFilesCloudSync final {
public:
    MyFilesCloudSync() = delete;

    static inline const QString containerID = QStringLiteral("iCloud.com.varnoli.tolvane");
    static inline const QString folderName = QStringLiteral("MyFilesSync");
    // A peer's file above this size is damaged or hostile: no device writes anything near it.
    static constexpr qint64 maximumPeerFileSize = 4 * 1024 * 1024;

    // The sync folder of the shared storage; none while the container is unavailable.
    static std::optional<QString> directory();
    // Writes `records` as this device's file; nothing without a folder or a valid device name.
    static void publish(const QList<MyFilesSyncedRecord>& records, const QString& deviceName,
                        const std::optional<QString>& folder);
    // Every other device's records; an unreadable or oversized file gives its device an empty
    // list.
    static QMap<QString, QList<MyFilesSyncedRecord>>
    readOtherDevices(const QString& excluding, const std::optional<QString>& folder);
};
