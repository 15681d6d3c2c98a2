#pragma once

#include "AppSupport/Installed.h"
#include "MyFilesSyncKit/CloudLocation.h"
#include "MyFilesSyncKit/MyFilesSyncedRecord.h"
#include "MyFilesSyncKit/MyFilesVisibility.h"
#include "SyncFolderKit/SyncDriver.h"
#include "SyncFolderKit/SyncRecordIds.h"

#include <QMap>
#include <QObject>
#include <QStringList>

#include <optional>
#include <utility>

class LaunchFavorites;

// Where My Files syncs and as which device: the sync storage's "MyFilesSync" and the host's name
// by default; the self-check installs a `FixedMyFilesSyncPlace` over a folder of its own, so it
// never touches the user's sync folder. Main thread only.
class MyFilesSyncPlace : public Installed<MyFilesSyncPlace> {
public:
    virtual ~MyFilesSyncPlace() = default;
    // A folder in place of the sync storage's (and of the sync engines' folders as access
    // roots); none: the storage's.
    virtual std::optional<QString> folder() { return std::nullopt; }
    virtual QString deviceName();
};

// The self-check's place; either part left empty is the default's.
class FixedMyFilesSyncPlace final : public MyFilesSyncPlace {
public:
    std::optional<QString> fixedFolder;
    std::optional<QString> fixedDeviceName;

    std::optional<QString> folder() override { return fixedFolder; }
    QString deviceName() override
    {
        return fixedDeviceName ? *fixedDeviceName : MyFilesSyncPlace::deviceName();
    }
};

// Keeps the My Files & Folders favourites in step between the user's computers: once at start
// and after every change of the favourites, it publishes this computer's synced favourites as
// its file in the sync folder "MyFilesSync", reads the other devices' files, applies their
// removals and works out which of their favourites can be shown here. It does not follow the
// app's sync switch. Main thread only.
//
// Later passes come (at most one per ten seconds) only when the system tells of a change: of
// the sync folder or a peer's file, or of the folders where the other devices' favourites are
// found here (or would appear once their files arrive). Where the system refuses a watch, a
// pass comes every ten seconds and compares the paths with its last look. At rest a pass
// writes nothing (the file is rewritten only when its content would change) and reads no
// peer's file again unless its stamp changed.
//
// The driver (ticks, generations, the folder's watch, the worker) is `SyncDriver`'s; this class
// is My Files' policy. The records to publish are taken on the main thread; the write, the
// peers' reads and decodes and the merge run on the driver's worker. What the merge finds is
// placed on the main thread, where the favourites are resolved (which may update the store)
// and the places of the other devices' favourites are looked for here.
//
// The cloud folders that make a favourite synced are the user's list "kavoLaunch.cloudFolders"
// (name and path), seeded on first use with the sync engines' folders the platform finds.
class MyFilesSyncDriver final : public QObject, private SyncPolicy {
    Q_OBJECT
public:
    static inline const QString cloudFoldersKey = QStringLiteral("kavoLaunch.cloudFolders");

    static MyFilesSyncDriver& shared();
    explicit MyFilesSyncDriver(LaunchFavorites& favorites, QObject* parent = nullptr);
    ~MyFilesSyncDriver() override;

    // Starts syncing once (a pass at once, then the ticks); later calls do nothing.
    void start();
    bool isStarted() const { return started_; }
    // One full pass, whatever changed.
    void syncNow();
    // One tick, as the timer runs it: a pass when something is to do.
    void pollOnce() { driver_.tick(); }
    // The sync engines' folders as access roots (none while a test folder stands in), then
    // the provider layouts under the home.
    static QList<MyFilesAccessRoot> cloudRoots();

    // This instance's device name and sync folder: its own overrides (two devices in one
    // test), else the shared ones, else the host name and the sync storage's folder.
    QString deviceName() const;
    std::optional<QString> syncFolder() const;
    void setOverridesForTesting(std::optional<QString> directory, std::optional<QString> device);

    // The user's cloud folders, read from the defaults (seeded when absent) and registered
    // for every cloud-location test.
    static QList<CloudFolder> loadCloudFolders();
    static void setCloudFolders(const QList<CloudFolder>& folders);

    int passes() const { return driver_.passesStarted(); }
    // A pass is asked for and not yet run.
    bool hasPassPending() const { return driver_.isTickPending(); }
    // Lets the worker finish and places what it found, also of the passes that follow (tests
    // and the self-check runs).
    void waitForWorkForTesting() { driver_.waitForWorkForTesting(); }

    static constexpr int passIntervalMilliseconds = 10'000;

private:
    // What the worker found in the sync folder: the lists of every device (this one's first)
    // merged, and the ids another device removed.
    struct Merged {
        bool hasFolder = false;
        int peers = 0;
        QList<MyFilesSyncedRecord> records;
        QSet<QUuid> removed;
        // The peers' files read now that had records skipped, with how many.
        QList<std::pair<QString, int>> skipped;
    };

    bool canPass() override { return true; }
    std::function<SyncPassFound()> preparePass(const SyncPassPlan& plan) override;
    void say(const QString&) override {} // a failure is tried again by the next pass, unsaid
    void place(const Merged& merged);
    // The folder the overrides fix (none inside: no folder); none when the sync storage's.
    std::optional<std::optional<QString>> fixedFolder() const;

    LaunchFavorites& favorites_;
    std::optional<QString> directory_;
    std::optional<QString> device_;
    // The folders besides the sync folder whose changes can change what a pass finds, as the
    // last pass named them.
    QStringList places_;
    bool started_ = false;

    // Worker side: touched only by the passes, which never overlap. Each peer's records as
    // last read, by device.
    QMap<QString, QList<MyFilesSyncedRecord>> peers_;
    SkippedInPeers skipped_;
    // Last: it ends first, waiting for a pass that still uses the members above.
    SyncDriver driver_{*this, passIntervalMilliseconds, QStringLiteral("My Files")};
};
