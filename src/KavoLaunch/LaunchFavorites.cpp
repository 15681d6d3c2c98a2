#include "KavoLaunch/LaunchFavorites.h"

#include "Files/FileEntry.h"
#include "Floating/Panels/FloatingLayer.h"
#include "KavoLaunch/AppChooser.h"
#include "KavoLaunch/FilesAndFoldersDialog.h"
#include "MyFilesSyncKit/MyFilesSyncPolicy.h"
#include "Platform/Applications.h"
#include "Platform/Bookmarks.h"
#include "Platform/Clock.h"
#include "Platform/Log.h"
#include "Platform/PanelWindows.h"
#include "Platform/Platform.h"
#include "Platform/Sound.h"
#include "Platform/UserDefaults.h"
#include "Platform/UserDirs.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QTimer>

namespace {

constexpr double unixOffset = 978307200.0;

QJsonObject appJson(const FaveApp& app)
{
    QJsonObject object{{QStringLiteral("path"), app.path}};
    if (app.bundleID)
        object.insert(QStringLiteral("bundleID"), *app.bundleID);
    return object;
}

std::optional<FaveApp> appFrom(const QJsonValue& value)
{
    const QJsonObject object = value.toObject();
    const QJsonValue path = object.value(QStringLiteral("path"));
    const QJsonValue bundleID = object.value(QStringLiteral("bundleID"));
    if (!value.isObject() || !path.isString() || !(bundleID.isUndefined() || bundleID.isString()))
        return std::nullopt;
    FaveApp app{path.toString(), std::nullopt};
    if (bundleID.isString())
        app.bundleID = bundleID.toString();
    return app;
}

QJsonObject itemJson(const FavoriteItem& item)
{
    QJsonObject object{{QStringLiteral("path"), item.path},
                       {QStringLiteral("browseByKind"), item.browseByKind}};
    if (item.bookmark)
        object.insert(QStringLiteral("bookmark"), QString::fromLatin1(item.bookmark->toBase64()));
    if (item.syncID)
        object.insert(QStringLiteral("syncID"), MyFilesSyncedRecord::idText(*item.syncID));
    if (item.updatedAt)
        object.insert(QStringLiteral("updatedAt"), *item.updatedAt);
    return object;
}

std::optional<FavoriteItem> itemFrom(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    const QJsonValue path = object.value(QStringLiteral("path"));
    const QJsonValue browse = object.value(QStringLiteral("browseByKind"));
    const QJsonValue bookmark = object.value(QStringLiteral("bookmark"));
    const QJsonValue syncID = object.value(QStringLiteral("syncID"));
    const QJsonValue updatedAt = object.value(QStringLiteral("updatedAt"));
    if (!path.isString() || !browse.isBool() || !(bookmark.isUndefined() || bookmark.isString()) ||
        !(syncID.isUndefined() || syncID.isString()) ||
        !(updatedAt.isUndefined() || updatedAt.isDouble()))
        return std::nullopt;
    FavoriteItem item;
    item.path = path.toString();
    item.browseByKind = browse.toBool();
    if (bookmark.isString()) {
        auto decoded = QByteArray::fromBase64Encoding(bookmark.toString().toLatin1(),
                                                      QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            return std::nullopt;
        item.bookmark = *decoded;
    }
    if (syncID.isString()) {
        item.syncID = MyFilesSyncedRecord::idFrom(syncID.toString());
        if (!item.syncID)
            return std::nullopt;
    }
    if (updatedAt.isDouble())
        item.updatedAt = updatedAt.toDouble();
    return item;
}

// Reads one list element by element; what cannot be read goes to "<key>.unreadable".
template <typename T, typename Decode>
QList<T> loadList(Platform::UserDefaults& defaults, const QString& key, Decode decode)
{
    QList<T> list;
    const auto stored = defaults.value(key);
    if (!stored)
        return list;
    QJsonArray unreadable;
    if (stored->isArray()) {
        for (const QJsonValue& element : stored->toArray()) {
            if (auto value = decode(element))
                list.append(*value);
            else
                unreadable.append(element);
        }
    } else {
        unreadable.append(*stored);
    }
    if (!unreadable.isEmpty()) {
        const QString asideKey = key + QStringLiteral(".unreadable");
        QJsonArray aside = defaults.value(asideKey).value_or(QJsonValue()).toArray();
        for (const QJsonValue& element : unreadable) {
            if (!aside.contains(element))
                aside.append(element);
        }
        defaults.setValue(asideKey, aside);
        Platform::log().warning(
            QStringLiteral("kavoLaunch"),
            QStringLiteral("%1 unreadable entries of %2 were kept aside under %3")
                .arg(unreadable.size())
                .arg(key, asideKey));
    }
    return list;
}

std::optional<MyFilesSyncedRecord> tombstoneFrom(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    return MyFilesSyncedRecord::fromJson(value.toObject());
}

QString lastComponent(const QString& path)
{
    return QFileInfo(path).fileName();
}

bool exists(const QString& path)
{
    return QFileInfo::exists(path) || QFileInfo(path).isSymLink();
}

} // namespace

LaunchFavorites& LaunchFavorites::shared()
{
    static LaunchFavorites* favorites = new LaunchFavorites();
    return *favorites;
}

double LaunchFavorites::now()
{
    return double(Platform::clock().now().toMSecsSinceEpoch()) / 1000.0 - unixOffset;
}

QString LaunchFavorites::downloadsFolder()
{
    const QString home = FileSource::userHome();
    if (auto folder = Platform::UserDirs::folder(FileSource::userConfigFolder(), home,
                                                 QStringLiteral("XDG_DOWNLOAD_DIR")))
        return *folder;
    return QDir(home).filePath(QStringLiteral("Downloads"));
}

LaunchFavorites::LaunchFavorites(QObject* parent)
    : LaunchFavorites(Platform::userDefaults(), parent)
{
    defaults_ = nullptr;
}

Platform::UserDefaults& LaunchFavorites::defaults() const
{
    return defaults_ ? *defaults_ : Platform::userDefaults();
}

LaunchFavorites::LaunchFavorites(Platform::UserDefaults& store, QObject* parent)
    : QObject(parent), defaults_(&store)
{
    load();
    if (!defaults().optionalBool(seededKey).value_or(false)) {
        FavoriteItem downloads;
        downloads.path = downloadsFolder();
        downloads.browseByKind = true;
        downloads.syncID = QUuid::createUuid();
        downloads.updatedAt = now();
        if (indexOfItem(downloads.path) < 0) {
            QList<FavoriteItem> items = items_;
            items.append(downloads);
            setItems(items);
        }
        defaults().setBool(seededKey, true);
        save();
    }
    // Programs start and quit seldom, and each is told: the set follows them at once, so
    // that a showing finds it current and looks at no entry.
    if (Platform::installed().applications) {
        connect(&Platform::applications(), &Platform::Applications::runningChanged, this, [this] {
            runningCurrent_ = false;
            refreshRunning();
        });
        Platform::applications().startWatching();
    }
    runningCurrent_ = false;
    refreshRunning();
}

void LaunchFavorites::load()
{
    apps_ = loadList<FaveApp>(defaults(), appsKey, appFrom);
    items_ = loadList<FavoriteItem>(defaults(), itemsKey, itemFrom);
    tombstones_ = loadList<MyFilesSyncedRecord>(defaults(), tombstonesKey, tombstoneFrom);
    bool filled = false;
    for (FavoriteItem& item : items_) {
        if (item.syncID)
            continue;
        item.syncID = QUuid::createUuid();
        if (!item.updatedAt)
            item.updatedAt = now();
        filled = true;
    }
    if (filled)
        save();
}

void LaunchFavorites::save()
{
    QJsonArray apps;
    for (const FaveApp& app : apps_)
        apps.append(appJson(app));
    QJsonArray items;
    for (const FavoriteItem& item : items_)
        items.append(itemJson(item));
    QJsonArray tombstones;
    for (const MyFilesSyncedRecord& record : tombstones_)
        tombstones.append(record.toJson());
    defaults().setValue(appsKey, apps);
    defaults().setValue(itemsKey, items);
    defaults().setValue(tombstonesKey, tombstones);
    if (onItemsChanged)
        onItemsChanged();
}

void LaunchFavorites::setApps(QList<FaveApp> apps)
{
    if (apps == apps_)
        return;
    apps_ = std::move(apps);
    runningCurrent_ = false;
    emit appsChanged();
    refreshRunning();
}

void LaunchFavorites::setItems(QList<FavoriteItem> items)
{
    if (items == items_)
        return;
    items_ = std::move(items);
    emit itemsChanged();
}

void LaunchFavorites::setTombstones(QList<MyFilesSyncedRecord> tombstones)
{
    if (tombstones == tombstones_)
        return;
    tombstones_ = std::move(tombstones);
    emit tombstonesChanged();
}

void LaunchFavorites::setRemoteEntries(const QList<RemoteEntry>& entries)
{
    if (entries == remoteEntries_)
        return;
    remoteEntries_ = entries;
    emit remoteEntriesChanged();
}

qsizetype LaunchFavorites::indexOfItem(const QString& path) const
{
    for (qsizetype i = 0; i < items_.size(); ++i) {
        if (CloudLocation::canonicallyEqual(items_[i].path, path))
            return i;
    }
    return -1;
}

int LaunchFavorites::addApps(const QStringList& paths, std::optional<int> at)
{
    QList<FaveApp> apps = apps_;
    int j = at ? std::min<int>(*at, int(apps.size())) : int(apps.size());
    int added = 0;
    for (const QString& path : paths) {
        std::optional<QString> bundleID;
        if (auto entry = Platform::applications().entryAt(path)) {
            bundleID = entry->id;
        } else {
            // Outside the applications folders only an executable file is a program.
            const QFileInfo info(path);
            if (!info.isFile() || !info.isExecutable() || path.endsWith(QLatin1String(".desktop")))
                continue;
        }
        const auto found = std::find_if(apps.begin(), apps.end(), [&](const FaveApp& app) {
            return CloudLocation::canonicallyEqual(app.path, path);
        });
        if (found != apps.end()) {
            if (at) {
                FaveApp moved = *found;
                apps.erase(found);
                const int to = std::clamp(j, 0, int(apps.size()));
                apps.insert(to, moved);
                j = std::min(to + 1, int(apps.size()));
                setApps(apps);
                save();
            }
            continue;
        }
        apps.insert(j, FaveApp{path, bundleID});
        ++j;
        ++added;
    }
    setApps(apps);
    save();
    return added;
}

void LaunchFavorites::moveApp(const QString& path, int to)
{
    QList<FaveApp> apps = apps_;
    const auto found = std::find_if(apps.begin(), apps.end(), [&](const FaveApp& app) {
        return CloudLocation::canonicallyEqual(app.path, path);
    });
    if (found == apps.end())
        return;
    FaveApp moved = *found;
    apps.erase(found);
    apps.insert(std::clamp(to, 0, int(apps.size())), moved);
    setApps(apps);
    save();
}

void LaunchFavorites::removeApp(const QString& path)
{
    QList<FaveApp> apps = apps_;
    apps.removeIf(
        [&](const FaveApp& app) { return CloudLocation::canonicallyEqual(app.path, path); });
    setApps(apps);
    save();
}

int LaunchFavorites::addItems(const QStringList& paths)
{
    QList<FavoriteItem> items = items_;
    int added = 0;
    for (const QString& path : paths) {
        const bool listed = std::any_of(items.begin(), items.end(), [&](const FavoriteItem& item) {
            return CloudLocation::canonicallyEqual(item.path, path);
        });
        if (listed)
            continue;
        FavoriteItem item;
        item.path = path;
        item.bookmark = Platform::Bookmarks::make(path);
        item.syncID = QUuid::createUuid();
        item.updatedAt = now();
        items.append(item);
        ++added;
    }
    setItems(items);
    save();
    return added;
}

void LaunchFavorites::setBrowseByKind(const QString& path, bool on)
{
    const qsizetype index = indexOfItem(path);
    if (index < 0)
        return;
    QList<FavoriteItem> items = items_;
    items[index].browseByKind = on;
    items[index].updatedAt = now();
    setItems(items);
    save();
}

void LaunchFavorites::tombstone(const FavoriteItem& item)
{
    const auto reference = CloudLocation::reference(item.path);
    if (!reference || !item.syncID)
        return;
    QList<MyFilesSyncedRecord> tombstones = tombstones_;
    tombstones.removeIf([&](const MyFilesSyncedRecord& r) { return r.id == *item.syncID; });
    MyFilesSyncedRecord record;
    record.id = *item.syncID;
    record.kind = MyFilesSyncedRecord::Kind::document;
    record.displayName = lastComponent(item.path);
    record.reference = *reference;
    record.sortOrder = 0;
    record.updatedAt = now();
    record.deletedAt = record.updatedAt;
    tombstones.append(record);
    setTombstones(tombstones);
}

void LaunchFavorites::removeItem(const QString& path)
{
    const qsizetype index = indexOfItem(path);
    if (index >= 0)
        tombstone(items_[index]);
    QList<FavoriteItem> items = items_;
    items.removeIf(
        [&](const FavoriteItem& item) { return CloudLocation::canonicallyEqual(item.path, path); });
    setItems(items);
    save();
}

void LaunchFavorites::removeRemote(const MyFilesSyncedRecord& record)
{
    MyFilesSyncedRecord removal = record;
    removal.updatedAt = now();
    removal.deletedAt = removal.updatedAt;
    QList<MyFilesSyncedRecord> tombstones = tombstones_;
    tombstones.removeIf([&](const MyFilesSyncedRecord& r) { return r.id == record.id; });
    tombstones.append(removal);
    setTombstones(tombstones);
    QList<RemoteEntry> entries = remoteEntries_;
    entries.removeIf([&](const RemoteEntry& entry) { return entry.record.id == record.id; });
    setRemoteEntries(entries);
    save();
}

std::optional<QString> LaunchFavorites::resolve(const FavoriteItem& item)
{
    if (exists(item.path))
        return item.path;
    if (!item.bookmark)
        return std::nullopt;
    const auto resolved = Platform::Bookmarks::resolve(*item.bookmark, FileSource::userHome());
    if (!resolved || !exists(resolved->path))
        return std::nullopt;
    if (const auto stored = CloudLocation::reference(item.path)) {
        const auto now = CloudLocation::reference(resolved->path);
        if (!now || !(now->provider == stored->provider))
            return std::nullopt;
    }
    const qsizetype index = indexOfItem(item.path);
    if (index >= 0 && indexOfItem(resolved->path) < 0) {
        QList<FavoriteItem> items = items_;
        items[index].path = resolved->path;
        if (resolved->stale)
            items[index].bookmark = Platform::Bookmarks::make(resolved->path);
        setItems(items);
        save();
    }
    return resolved->path;
}

bool LaunchFavorites::isShown(const FavoriteItem& item)
{
    if (!CloudLocation::reference(item.path))
        return true;
    return resolve(item).has_value();
}

void LaunchFavorites::refreshRunning()
{
    // Unchanged since the last look, it stands. An entry edited on disk is looked at again
    // with the next program starting or quitting, or the next change of Fave Apps.
    if (runningCurrent_)
        return;
    runningCurrent_ = true;
    QSet<QString> running;
    if (Platform::installed().applications) {
        QList<Platform::DesktopEntry> entries;
        for (const FaveApp& app : apps_) {
            if (auto entry = AppActions::entry(app))
                entries.append(*entry);
        }
        running = Platform::applications().running(entries);
    }
    if (running == running_)
        return;
    running_ = running;
    emit runningChanged();
}

QList<MyFilesSyncedRecord> LaunchFavorites::syncRecords(double now) const
{
    QList<MyFilesSyncedRecord> records;
    for (qsizetype p = 0; p < items_.size(); ++p) {
        const FavoriteItem& item = items_[p];
        const auto reference = CloudLocation::reference(item.path);
        if (!reference || !item.syncID)
            continue;
        const QFileInfo info(item.path);
        const bool folder = info.exists() ? info.isDir() : item.browseByKind;
        MyFilesSyncedRecord record;
        record.id = *item.syncID;
        record.kind =
            folder ? MyFilesSyncedRecord::Kind::folder : MyFilesSyncedRecord::Kind::document;
        record.displayName = lastComponent(item.path);
        record.reference = *reference;
        record.sortOrder = double(p);
        record.browseByKind = item.browseByKind;
        record.updatedAt = item.updatedAt.value_or(now);
        records.append(record);
    }
    for (const MyFilesSyncedRecord& tombstone : tombstones_) {
        if (!MyFilesSyncPolicy::isStaleTombstone(tombstone.deletedAt.value_or(now), now))
            records.append(tombstone);
    }
    return records;
}

void LaunchFavorites::applyRemoteRemovals(const QSet<QUuid>& ids)
{
    QList<FavoriteItem> items = items_;
    items.removeIf([&](const FavoriteItem& item) {
        return item.syncID && ids.contains(*item.syncID) &&
               CloudLocation::reference(item.path).has_value();
    });
    if (items.size() == items_.size())
        return;
    setItems(items);
    save();
}

void LaunchFavorites::replaceForTesting(const QList<FaveApp>& apps,
                                        const QList<FavoriteItem>& items)
{
    QList<FavoriteItem> filled = items;
    for (FavoriteItem& item : filled) {
        if (!item.syncID)
            item.syncID = QUuid::createUuid();
        if (!item.updatedAt)
            item.updatedAt = now();
    }
    setApps(apps);
    setItems(filled);
    setTombstones({});
    setRemoteEntries({});
    save();
}

namespace {

// The choosers open from the launcher panel or the settings window, both kept above ordinary
// windows: a chooser the window manager stacked as one would open under them, out of reach.
// It stays on top from its first map, and in the panels' order above every floating tool.
void raiseAboveThePanels(QDialog* chooser)
{
    chooser->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    if (!Platform::installed().panelWindows)
        return;
    chooser->winId();
    Platform::panelWindows().adopt(chooser, FloatingLayers::level(FloatingLayer::chooser));
    // Once it shows, over any panel raised while it was being mapped.
    QTimer::singleShot(0, chooser, [chooser] { Platform::panelWindows().orderFront(chooser); });
}

} // namespace

QStringList LaunchFavorites::openPanel(bool apps)
{
    if (!apps) {
        FilesAndFoldersDialog dialog(FileSource::userHome());
        raiseAboveThePanels(&dialog);
        if (dialog.exec() != QDialog::Accepted)
            return {};
        return dialog.selectedFiles();
    }
    AppChooserDialog dialog;
    raiseAboveThePanels(&dialog);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.chosenPaths();
}

std::optional<Platform::DesktopEntry> AppActions::entry(const FaveApp& app)
{
    if (auto entry = Platform::applications().entryAt(app.path))
        return entry;
    if (app.bundleID && app.path.endsWith(QLatin1String(".desktop")))
        return Platform::applications().entry(*app.bundleID);
    return std::nullopt;
}

bool AppActions::launch(const FaveApp& app)
{
    return FaveAppLauncher::current().launch(app);
}

bool FaveAppLauncher::launch(const FaveApp& app)
{
    Platform::Applications::LaunchResult result;
    if (auto found = AppActions::entry(app))
        result = Platform::applications().launch(*found, {});
    else if (app.path.endsWith(QLatin1String(".desktop")))
        result.error = QStringLiteral("“%1” is no longer installed").arg(app.path);
    else
        result = Platform::applications().launchExecutable(app.path);
    if (result.outcome != Platform::Applications::Outcome::refused)
        return true;
    Platform::log().warning(QStringLiteral("kavoLaunch"),
                            QStringLiteral("Fave App not started: %1").arg(result.error));
    Platform::sound().alert();
    return false;
}
