#pragma once

// Tells whether the user's cloud storage is full, from the upload errors of this device's own
// sync files. The app model runs it off the main thread every minute while sync is on.

#include "SyncFolderKit/SyncContainer.h"

#include <QString>
#include <QStringList>

class SyncStorage;

class SyncHealth final {
public:
    SyncHealth() = delete;

    // The folders whose per-device files the storage check looks at, in this order.
    static inline const QStringList publishedFolders{
        QStringLiteral("ClipboardSync"), QStringLiteral("KavoListSync"),
        QStringLiteral("WorldClockSync"), QStringLiteral("MyFilesSync")};

    // This device's files that exist in the published folders (or whose write failed with an
    // error the container keeps), in their order; empty without a root or for a device name
    // that is not a valid name. Creates no folder.
    static QStringList ownFiles(const QString& deviceName, const SyncStorage& storage);
    // True when one of the files was not uploaded for lack of space, as the shared storage's
    // container reports it; a file whose upload state cannot be read is passed over.
    static bool isICloudFull(const QStringList& files);
    // True when the error, or an error it wraps at any depth, is the quota error.
    static bool isQuotaError(const SyncError& error);
};
