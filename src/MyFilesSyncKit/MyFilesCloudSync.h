#pragma once

// The per-device file of My Files sync: one JSON array per device, named after the device, in
// the sync folder "MyFilesSync". Each device writes only its own file and reads the others'.
// Nothing here reports a failure: the next pass tries again. Any thread may call these.

#include "MyFilesSyncKit/MyFilesSyncedRecord.h"
#include "SyncFolderKit/SyncFiles.h"

#include <QMap>

#include <optional>

class MyFilesCloudSync final {
public:
    MyFilesCloudSync() = delete;

    static inline const QString containerID = QStringLiteral("iCloud.com.varnoli.tolvane");
    static inline const QString folderName = QStringLiteral("MyFilesSync");
    // A peer's file above this size is damaged or hostile: no device writes anything near it.
    static constexpr qint64 maximumPeerFileSize = 4 * 1024 * 1024;

    // A peer's file as records, their stamps bounded by `now` (`MyFilesSyncedRecord::bounded`);
    // an unreadable file gives none, and `skipped` gets the records that did not read.
    static QList<MyFilesSyncedRecord> decodePeer(const QByteArray& bytes, const QDateTime& now,
                                                 SkippedRecords* skipped = nullptr);
    // The sync folder of the shared storage; none while the container is unavailable.
    static std::optional<QString> directory();
    // Writes `records` as this device's file; nothing without a folder or a valid device name.
    static void publish(const QList<MyFilesSyncedRecord>& records, const QString& deviceName,
                        const std::optional<QString>& folder);
    // Every other device's records, their stamps bounded by `now` when read
    // (`MyFilesSyncedRecord::bounded`); an unreadable or oversized file gives its device an
    // empty list.
    static QMap<QString, QList<MyFilesSyncedRecord>>
    readOtherDevices(const QString& excluding, const std::optional<QString>& folder,
                     const QDateTime& now = QDateTime::currentDateTimeUtc());

    // What a caller remembers between passes, so that at rest nothing is written and nothing
    // read again: the bytes last published with the stamp of the file they made, and each
    // peer's file stamp with what it held.
    struct Memo {
        QString published; // the path last written
        QByteArray bytes;
        std::optional<SyncFileStamp> stamp;
        struct Peer {
            std::optional<SyncFileStamp> stamp;
            QList<MyFilesSyncedRecord> records;
            SkippedRecords skipped;
        };
        QMap<QString, Peer> peers; // by file path
    };
    // `publish`, unless the file still holds exactly these bytes.
    static void publish(const QList<MyFilesSyncedRecord>& records, const QString& deviceName,
                        const std::optional<QString>& folder, Memo& memo);
    // `readOtherDevices`, reading only the files whose stamp changed since the last call;
    // `skipped` gets what the peers' records that did not read are.
    static QMap<QString, QList<MyFilesSyncedRecord>>
    readOtherDevices(const QString& excluding, const std::optional<QString>& folder, Memo& memo,
                     const QDateTime& now = QDateTime::currentDateTimeUtc(),
                     SkippedInPeers* skipped = nullptr);
};
