#include "KavoLaunch/MyFilesSyncDriver.h"

#include "KavoLaunch/LaunchFavorites.h"
#include "MyFilesSyncKit/MyFilesCloudSync.h"
#include "MyFilesSyncKit/MyFilesSyncPolicy.h"
#include "Platform/Clock.h"
#include "Platform/CloudFolders.h"
#include "Platform/Log.h"
#include "Platform/Paths.h"
#include "Platform/Platform.h"
#include "Platform/ProcessInfo.h"
#include "Platform/UserDefaults.h"
#include "SyncFolderKit/SyncFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>

namespace {

// The nearest folder of `path` (itself included) that exists.
QString nearestFolder(QString path)
{
    while (!path.isEmpty()) {
        if (QFileInfo(path).isDir())
            return path;
        const QString parent = QFileInfo(path).path();
        if (parent == path)
            break;
        path = parent;
    }
    return {};
}

// Where a change can change which entries a pass shows: each root (a root that goes away hides
// its entries), each shown entry's folder (its file may go) and, for each place an entry was
// looked for in vain, its nearest folder (the file may still arrive).
QStringList placesToWatch(const QList<MyFilesAccessRoot>& roots,
                          const QList<LaunchFavorites::RemoteEntry>& entries,
                          const QStringList& missing)
{
    QStringList places;
    const auto add = [&places](const QString& folder) {
        if (!folder.isEmpty() && !places.contains(folder))
            places.append(folder);
    };
    for (const MyFilesAccessRoot& root : roots) {
        if (QFileInfo(root.url).isDir())
            add(root.url);
    }
    for (const auto& entry : entries)
        add(QFileInfo(entry.url).path());
    for (const QString& path : missing)
        add(nearestFolder(QFileInfo(path).path()));
    return places;
}

} // namespace

std::optional<QString> MyFilesSyncDriver::directoryOverride;
std::optional<QString> MyFilesSyncDriver::deviceNameOverride;

MyFilesSyncDriver& MyFilesSyncDriver::shared()
{
    static MyFilesSyncDriver* sync = new MyFilesSyncDriver(LaunchFavorites::shared());
    return *sync;
}

MyFilesSyncDriver::MyFilesSyncDriver(LaunchFavorites& favorites, QObject* parent)
    : QObject(parent), favorites_(favorites)
{
    connect(&watch_, &SyncFolderWatch::noticed, &ticks_, &SyncTicks::request);
}

QString MyFilesSyncDriver::deviceName() const
{
    if (device_)
        return *device_;
    return deviceNameOverride.value_or(Platform::process().hostName());
}

std::optional<QString> MyFilesSyncDriver::syncFolder() const
{
    if (directory_)
        return directory_->isEmpty() ? std::nullopt : directory_;
    if (directoryOverride)
        return directoryOverride;
    return MyFilesCloudSync::directory();
}

void MyFilesSyncDriver::setOverridesForTesting(std::optional<QString> directory,
                                               std::optional<QString> device)
{
    directory_ = std::move(directory);
    device_ = std::move(device);
}

QList<MyFilesAccessRoot> MyFilesSyncDriver::roots() const
{
    return cloudRoots();
}

void MyFilesSyncDriver::start()
{
    if (started_)
        return;
    started_ = true;
    QPointer<MyFilesSyncDriver> weak(this);
    favorites_.onItemsChanged = [weak] {
        if (weak)
            weak->publish();
    };
    ticks_.start();
    syncNow();
}

void MyFilesSyncDriver::publish()
{
    MyFilesCloudSync::publish(favorites_.syncRecords(LaunchFavorites::now()), deviceName(),
                              syncFolder(), memo_);
}

void MyFilesSyncDriver::syncNow()
{
    ticks_.taken();
    ++passes_;
    const auto folder = syncFolder();
    if (!folder) {
        // A folder chosen later starts a pass of its own.
        watch_.clear();
        places_.clear();
        favorites_.setRemoteEntries({});
        return;
    }
    const QString device = deviceName();
    const auto own = favorites_.syncRecords(LaunchFavorites::now());
    MyFilesCloudSync::publish(own, device, folder, memo_);
    // Watched before the peers are read, so a change made while they are read is told of. A
    // write of this pass's own is told of too, once the folder is watched: one more pass finds
    // nothing to do.
    const auto watchAll = [&] {
        QStringList folders = places_;
        folders.removeAll(*folder);
        watch_.watch(QStringList{*folder} + folders,
                     SyncFiles::otherDeviceFiles(*folder, device, QStringLiteral("json")).values());
    };
    watchAll();
    watch_.takeChange();
    QList<QList<MyFilesSyncedRecord>> lists{own};
    SkippedInPeers skipped;
    for (const auto& records : MyFilesCloudSync::readOtherDevices(
             device, folder, memo_, Platform::clock().now(), &skipped))
        lists.append(records);
    // Said once per version of a file: only a file that changed is read again.
    for (const auto& [path, count] : skipped.fresh)
        Platform::log().warning(QStringLiteral("kavoLaunch"),
                                SkippedInPeers::line(QStringLiteral("My Files"), path, count));
    favorites_.applyRemoteRemovals(MyFilesSyncPolicy::removedIDs(lists, skipped.ids()));
    const auto merged = MyFilesSyncPolicy::merge(lists);

    QList<MyFilesAccessRoot> roots;
    QSet<QUuid> localIDs;
    QSet<CloudReference> localReferences;
    for (const FavoriteItem& item : favorites_.items()) {
        if (item.syncID)
            localIDs.insert(*item.syncID);
        const auto reference = CloudLocation::reference(item.path);
        if (!reference)
            continue;
        localReferences.insert(*reference);
        if (const auto url = favorites_.resolve(item); url && QFileInfo(*url).isDir())
            roots.append({*url, *reference});
    }
    roots += this->roots();
    QStringList missing;
    auto isAvailable = [&missing](const QString& path) {
        if (QFileInfo::exists(path))
            return true;
        missing.append(path);
        return false;
    };
    QList<LaunchFavorites::RemoteEntry> entries;
    for (const auto& entry :
         MyFilesVisibility::remoteEntries(merged, localIDs, localReferences, roots, isAvailable)) {
        if (QFileInfo::exists(entry.url))
            entries.append({entry.record, entry.url});
    }
    // Only a change of ids, order or places reaches the views.
    const auto& current = favorites_.remoteEntries();
    bool same = current.size() == entries.size();
    for (qsizetype i = 0; same && i < entries.size(); ++i)
        same = current[i].record.id == entries[i].record.id && current[i].url == entries[i].url;
    if (!same)
        favorites_.setRemoteEntries(entries);

    if (const QStringList places = placesToWatch(roots, entries, missing); places != places_) {
        places_ = places;
        // Newly watched places count as changed: the next pass looks at them once more.
        watchAll();
    }
    const bool again = watch_.hasChange();
    if (again)
        ticks_.request();
    Platform::log().debug(QStringLiteral("myFilesSync"),
                          QStringLiteral("My Files sync pass: %1 peers, %2 shown%3")
                              .arg(lists.size() - 1)
                              .arg(entries.size())
                              .arg(again ? QStringLiteral(", another asked for") : QString()));
}

QList<MyFilesAccessRoot> MyFilesSyncDriver::cloudRoots()
{
    if (directoryOverride)
        return {};
    QList<MyFilesAccessRoot> roots;
    for (const CloudFolder& folder : CloudLocation::cloudFolders())
        roots.append({folder.path, {CloudProvider::fileProvider(folder.name), {}}});
    const QString home = Platform::paths().home();
    QStringList candidates{home + QStringLiteral("/Library/Mobile Documents/com~apple~CloudDocs")};
    const QString storage = home + QStringLiteral("/Library/CloudStorage");
    for (const QString& name : QDir(storage).entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
        candidates << storage + QLatin1Char('/') + name;
    for (const QString& candidate : candidates) {
        if (const auto reference = CloudLocation::reference(candidate + QStringLiteral("/x"), {}))
            roots.append({candidate, {reference->provider, {}}});
    }
    return roots;
}

QList<CloudFolder> MyFilesSyncDriver::loadCloudFolders()
{
    auto& defaults = Platform::userDefaults();
    QList<CloudFolder> folders;
    const auto stored = defaults.value(cloudFoldersKey);
    if (stored && stored->isArray()) {
        for (const QJsonValue& value : stored->toArray()) {
            const QJsonObject object = value.toObject();
            const QString name = object.value(QStringLiteral("name")).toString();
            const QString path = object.value(QStringLiteral("path")).toString();
            if (!name.isEmpty() && QDir::isAbsolutePath(path))
                folders.append({name, path});
        }
    } else if (Platform::installed().cloudFolders) {
        for (const auto& found : Platform::cloudFolders().discover())
            folders.append({found.name, found.path});
        setCloudFolders(folders);
        return folders;
    }
    CloudLocation::setCloudFolders(folders);
    return folders;
}

void MyFilesSyncDriver::setCloudFolders(const QList<CloudFolder>& folders)
{
    QJsonArray array;
    for (const CloudFolder& folder : folders)
        array.append(QJsonObject{{QStringLiteral("name"), folder.name},
                                 {QStringLiteral("path"), folder.path}});
    Platform::userDefaults().setValue(cloudFoldersKey, array);
    CloudLocation::setCloudFolders(folders);
}
