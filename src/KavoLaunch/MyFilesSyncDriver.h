#pragma once

#include "MyFilesSyncKit/CloudLocation.h"
#include "MyFilesSyncKit/MyFilesCloudSync.h"
#include "MyFilesSyncKit/MyFilesVisibility.h"
#include "SyncFolderKit/SyncFolderWatch.h"
#include "SyncFolderKit/SyncTicks.h"

#include <QObject>
#include <QStringList>

#include <optional>

class LaunchFavorites;

// Keeps the My Files & Folders favourites in step between the user's computers: once at start
// and at once after every change of the favourites, it publishes this computer's synced
// favourites as its file in the sync folder "MyFilesSync", reads the other devices' files,
// applies their removals and works out which of their favourites can be shown here. It does not
// follow the app's sync switch. Main thread only.
//
// Later passes come (at most one per ten seconds) only when the system tells of a change: of
// the sync folder or a peer's file, or of the folders where the other devices' favourites are
// found here (or would appear once their files arrive). Where the system refuses a watch, a
// pass comes every ten seconds and compares the paths with its last look. At rest a pass
// writes nothing (the file is rewritten only when its content would change) and reads no
// peer's file again unless its stamp changed.
//
// The cloud folders that make a favourite synced are the user's list "kavoLaunch.cloudFolders"
// (name and path), seeded on first use with the sync engines' folders the platform finds.
class MyFilesSyncDriver : public QObject {
    Q_OBJECT
public:
    static inline const QString cloudFoldersKey = QStringLiteral("kavoLaunch.cloudFolders");

    static MyFilesSyncDriver& shared();
    explicit MyFilesSyncDriver(LaunchFavorites& favorites, QObject* parent = nullptr);

    // Set only by the self-check runs and tests.
    static std::optional<QString> directoryOverride;
    static std::optional<QString> deviceNameOverride;

    void start();
    bool isStarted() const { return started_; }
    void syncNow();
    void publish();
    // The sync engines' folders as access roots (none while a test folder stands in), then
    // the provider layouts under the home.
    static QList<MyFilesAccessRoot> cloudRoots();
    QList<MyFilesAccessRoot> roots() const;

    // This instance's device name and sync folder: its own overrides (two devices in one
    // test), else the shared ones, else the host name and the sync storage's folder.
    QString deviceName() const;
    std::optional<QString> syncFolder() const;
    void setOverridesForTesting(std::optional<QString> directory, std::optional<QString> device);

    // The user's cloud folders, read from the defaults (seeded when absent) and registered
    // for every cloud-location test.
    static QList<CloudFolder> loadCloudFolders();
    static void setCloudFolders(const QList<CloudFolder>& folders);

    int passes() const { return passes_; }
    // A pass is asked for and not yet run.
    bool hasPassPending() const { return ticks_.isPending(); }

    static constexpr int passIntervalMilliseconds = 10'000;

private:
    LaunchFavorites& favorites_;
    std::optional<QString> directory_;
    std::optional<QString> device_;
    SyncFolderWatch watch_;
    SyncTicks ticks_{passIntervalMilliseconds, [this] { syncNow(); }};
    // The folders besides the sync folder whose changes can change what a pass finds, as the
    // last pass named them.
    QStringList places_;
    MyFilesCloudSync::Memo memo_;
    bool started_ = false;
    int passes_ = 0;
};
