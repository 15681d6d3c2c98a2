#include "KavoLaunch/MyFilesSyncDriver.h"

#include "KavoLaunch/LaunchFavorites.h"
#include "MyFilesSyncKit/MyFilesCloudSync.h"
#include "MyFilesSyncKit/MyFilesSyncPolicy.h"
#include "Platform/Clock.h"
#include "Platform/CloudFolders.h"
#include "Platform/Paths.h"
#include "Platform/Platform.h"
#include "Platform/ProcessInfo.h"
#include "Platform/UserDefaults.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>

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
    timer_.setInterval(10'000);
    connect(&timer_, &QTimer::timeout, this, &MyFilesSyncDriver::syncNow);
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
    syncNow();
    timer_.start();
}

void MyFilesSyncDriver::publish()
{
    MyFilesCloudSync::publish(favorites_.syncRecords(LaunchFavorites::now()), deviceName(),
                              syncFolder(), memo_);
}

void MyFilesSyncDriver::syncNow()
{
    ++passes_;
    const auto folder = syncFolder();
    if (!folder) {
        favorites_.setRemoteEntries({});
        return;
    }
    const QString device = deviceName();
    const auto own = favorites_.syncRecords(LaunchFavorites::now());
    MyFilesCloudSync::publish(own, device, folder, memo_);
    QList<QList<MyFilesSyncedRecord>> lists{own};
    for (const auto& records :
         MyFilesCloudSync::readOtherDevices(device, folder, memo_, Platform::clock().now()))
        lists.append(records);
    favorites_.applyRemoteRemovals(MyFilesSyncPolicy::removedIDs(lists));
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
    auto isAvailable = [](const QString& path) { return QFileInfo::exists(path); };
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
