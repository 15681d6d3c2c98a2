#pragma once

// Which favourites of other devices this computer can show, and where their files are here:
// only below a folder it can open (an access root), and only where the file exists.

#include "MyFilesSyncKit/MyFilesSyncedRecord.h"

#include <QList>
#include <QSet>

#include <functional>

// A folder this computer can open, with its reference; a provider's root has an empty path.
struct MyFilesAccessRoot {
    QString url;
    CloudReference reference;
};

struct MyFilesRemoteEntry {
    MyFilesSyncedRecord record;
    QString url;
    QString root;
};

class MyFilesVisibility final {
public:
    MyFilesVisibility() = delete;

    // For each merged record that is neither one of this device's favourites (by id) nor at the
    // place of one (by reference): the first available path under the roots it lies inside,
    // the deepest root tried first. Records without one are left out; the order stays.
    static QList<MyFilesRemoteEntry>
    remoteEntries(const QList<MyFilesSyncedRecord>& records, const QSet<QUuid>& localIDs,
                  const QSet<CloudReference>& localReferences,
                  const QList<MyFilesAccessRoot>& roots,
                  const std::function<bool(const QString&)>& isAvailable);
};
