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
#include "SyncFolderKit/SyncPeerReader.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>

#include <utility>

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

QString MyFilesSyncPlace::deviceName()
{
    return Platform::process().hostName();
}

MyFilesSyncDriver& MyFilesSyncDriver::shared()
{
    static MyFilesSyncDriver* sync = new MyFilesSyncDriver(LaunchFavorites::shared());
    return *sync;
}

MyFilesSyncDriver::MyFilesSyncDriver(LaunchFavorites& favorites, QObject* parent)
    : QObject(parent), favorites_(favorites)
{}

MyFilesSyncDriver::~MyFilesSyncDriver()
{
    if (started_)
        favorites_.onItemsChanged = nullptr;
}

QString MyFilesSyncDriver::deviceName() const
{
    if (device_)
        return *device_;
    return MyFilesSyncPlace::current().deviceName();
}

std::optional<std::optional<QString>> MyFilesSyncDriver::fixedFolder() const
{
    if (directory_)
        return directory_->isEmpty() ? std::nullopt : directory_;
    if (auto folder = MyFilesSyncPlace::current().folder())
        return folder;
    return std::nullopt;
}

std::optional<QString> MyFilesSyncDriver::syncFolder() const
{
    if (const auto fixed = fixedFolder())
        return *fixed;
    return MyFilesCloudSync::directory();
}

void MyFilesSyncDriver::setOverridesForTesting(std::optional<QString> directory,
                                               std::optional<QString> device)
{
    directory_ = std::move(directory);
    device_ = std::move(device);
}

void MyFilesSyncDriver::start()
{
    if (started_)
        return;
    started_ = true;
    // Every save of the favourites is published at once.
    QPointer<MyFilesSyncDriver> weak(this);
    favorites_.onItemsChanged = [weak] {
        if (!weak)
            return;
        weak->driver_.noteLocalChange();
        weak->driver_.passSoon();
    };
    driver_.start();
    driver_.tick();
}

void MyFilesSyncDriver::syncNow()
{
    // Counted as a change here, so the pass publishes and merges even with nothing noticed.
    driver_.noteLocalChange();
    driver_.tick();
}

std::function<SyncPassFound()> MyFilesSyncDriver::preparePass(const SyncPassPlan&)
{
    // Published on every pass: the records follow the files too (a folder's kind, a tombstone
    // going stale), and the tracker writes only what differs from the file in place.
    const auto own = favorites_.syncRecords(LaunchFavorites::now());
    // The sync storage's folder is found on the worker: it is made on demand.
    return [this, own, fixed = fixedFolder(), places = places_, device = deviceName(),
            now = Platform::clock().now()] {
        SyncPassFound found;
        const auto folder = fixed ? *fixed : MyFilesCloudSync::directory();
        if (!folder) {
            found.handBack = [this](bool) { place({}); };
            return found;
        }
        const QString extension = QStringLiteral("json");
        if (const auto file = SyncFiles::deviceFile(*folder, device, extension))
            found.outcome = driver_.files().publish(MyFilesSyncedRecord::encode(own), *file);
        const auto read = SyncPeerReader::readChanged(
            driver_.files(),
            {.folder = *folder,
             .excluding = device,
             .extension = extension,
             .maximumFileSize = MyFilesCloudSync::maximumPeerFileSize},
            peers_, &skipped_, [&now](const QByteArray& bytes, SkippedRecords& skipped) {
                return std::optional(MyFilesCloudSync::decodePeer(bytes, now, &skipped));
            });
        for (const QString& path : read.tooLarge) {
            const QString peer = QFileInfo(path).completeBaseName();
            peers_.remove(peer);
            skipped_.forget(peer);
        }
        QList<QList<MyFilesSyncedRecord>> lists{own};
        for (const auto& records : std::as_const(peers_))
            lists.append(records);
        found.folders = QStringList{*folder} + places;
        found.folders.removeDuplicates();
        found.peerFiles = read.files;
        found.peersChanged = read.changed() || !read.tooLarge.isEmpty();
        Merged merged{true, int(peers_.size()), MyFilesSyncPolicy::merge(lists),
                      MyFilesSyncPolicy::removedIDs(lists, skipped_.ids()), skipped_.fresh};
        found.handBack = [this, merged = std::move(merged)](bool) { place(merged); };
        return found;
    };
}

void MyFilesSyncDriver::place(const Merged& merged)
{
    if (!merged.hasFolder) {
        // A folder chosen later starts a pass of its own.
        places_.clear();
        favorites_.setRemoteEntries({});
        return;
    }
    // Said once per version of a file: only a file that changed is read again.
    for (const auto& [path, count] : merged.skipped)
        Platform::log().warning(QStringLiteral("kavoLaunch"),
                                SkippedInPeers::line(QStringLiteral("My Files"), path, count));
    // A removal saves the favourites, which asks for the pass that publishes it.
    favorites_.applyRemoteRemovals(merged.removed);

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
    roots += cloudRoots();
    QStringList missing;
    auto isAvailable = [&missing](const QString& path) {
        if (QFileInfo::exists(path))
            return true;
        missing.append(path);
        return false;
    };
    QList<LaunchFavorites::RemoteEntry> entries;
    for (const auto& entry : MyFilesVisibility::remoteEntries(
             merged.records, localIDs, localReferences, roots, isAvailable)) {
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

    const QStringList places = placesToWatch(roots, entries, missing);
    const bool again = places != places_;
    if (again) {
        places_ = places;
        // The next pass watches them, and newly watched places count as changed: it looks at
        // them once more.
        driver_.passSoon();
    }
    Platform::log().debug(QStringLiteral("myFilesSync"),
                          QStringLiteral("My Files sync pass: %1 peers, %2 shown%3")
                              .arg(merged.peers)
                              .arg(entries.size())
                              .arg(again ? QStringLiteral(", another asked for") : QString()));
}

QList<MyFilesAccessRoot> MyFilesSyncDriver::cloudRoots()
{
    if (MyFilesSyncPlace::current().folder())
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
