#pragma once

#include "AppSupport/Installed.h"
#include "MyFilesSyncKit/MyFilesSyncedRecord.h"
#include "MyFilesSyncKit/MyFilesVisibility.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QUuid>

#include <functional>
#include <optional>
#include <utility>

namespace Platform {
class UserDefaults;
struct DesktopEntry;
} // namespace Platform

// A favourite program: a desktop entry (its id is the bundle id) or an executable file.
struct FaveApp {
    QString path;
    std::optional<QString> bundleID;
    QString id() const { return path; }
    bool operator==(const FaveApp&) const = default;
};

// A favourite file or folder of My Files & Folders.
struct FavoriteItem {
    QString path;
    std::optional<QByteArray> bookmark;
    bool browseByKind = false;
    std::optional<QUuid> syncID;
    std::optional<double> updatedAt; // seconds since 1 January 2001
    QString id() const { return path; }
    bool operator==(const FavoriteItem&) const = default;
};

// KavoLaunch's favourites: the Fave Apps and My Files & Folders lists in the user defaults,
// following a moved favourite through its bookmark, the running programs that app cards mark,
// and the local end of My Files sync (its records, tombstones, removals from other devices
// and the other devices' favourites reachable here). One shared instance; main thread only.
//
// Each list decodes element by element: an element that cannot be read is kept aside under
// "<key>.unreadable" and the rest load, so one damaged entry never empties a list.
class LaunchFavorites : public QObject {
    Q_OBJECT
public:
    static inline const QString appsKey = QStringLiteral("kavoLaunch.faveApps");
    static inline const QString itemsKey = QStringLiteral("kavoLaunch.favorites");
    static inline const QString tombstonesKey = QStringLiteral("kavoLaunch.favorites.tombstones");
    static inline const QString seededKey = QStringLiteral("kavoLaunch.seeded");

    struct RemoteEntry {
        MyFilesSyncedRecord record;
        QString url;
        bool operator==(const RemoteEntry&) const = default;
    };

    static LaunchFavorites& shared();
    explicit LaunchFavorites(Platform::UserDefaults& defaults, QObject* parent = nullptr);
    // Over the standard defaults installed at each use (the shared instance), so a store that
    // outlives one set of platform services never writes into a gone one.
    explicit LaunchFavorites(QObject* parent = nullptr);

    const QList<FaveApp>& apps() const { return apps_; }
    const QList<FavoriteItem>& items() const { return items_; }
    const QSet<QString>& running() const { return running_; }
    const QList<MyFilesSyncedRecord>& tombstones() const { return tombstones_; }
    const QList<RemoteEntry>& remoteEntries() const { return remoteEntries_; }
    void setRemoteEntries(const QList<RemoteEntry>& entries);
    std::function<void()> onItemsChanged;

    int addApps(const QStringList& paths, std::optional<int> at = std::nullopt);
    void moveApp(const QString& path, int to);
    void removeApp(const QString& path);
    int addItems(const QStringList& paths);
    void setBrowseByKind(const QString& path, bool on);
    void removeItem(const QString& path);
    std::optional<QString> resolve(const FavoriteItem& item);
    bool isShown(const FavoriteItem& item);
    // Brings `running()` up to date; it follows programs starting and quitting by itself, so
    // this looks at the Fave Apps' entries only when something changed since the last look.
    void refreshRunning();
    QList<MyFilesSyncedRecord> syncRecords(double now) const;
    void applyRemoteRemovals(const QSet<QUuid>& ids);
    void removeRemote(const MyFilesSyncedRecord& record);
    void replaceForTesting(const QList<FaveApp>& apps, const QList<FavoriteItem>& items);

    // The chooser behind the Add buttons: installed programs for apps, files and folders
    // otherwise; empty when cancelled.
    static QStringList openPanel(bool apps);

    // The folder the first run adds: the user's download folder in the real home.
    static QString downloadsFolder();
    static double now();

signals:
    void appsChanged();
    void itemsChanged();
    void runningChanged();
    void tombstonesChanged();
    void remoteEntriesChanged();

private:
    void load();
    void save();
    void tombstone(const FavoriteItem& item);
    void setApps(QList<FaveApp> apps);
    void setItems(QList<FavoriteItem> items);
    void setTombstones(QList<MyFilesSyncedRecord> tombstones);
    qsizetype indexOfItem(const QString& path) const;

    Platform::UserDefaults& defaults() const;
    Platform::UserDefaults* defaults_ = nullptr;
    QList<FaveApp> apps_;
    QList<FavoriteItem> items_;
    QSet<QString> running_;
    bool runningCurrent_ = false; // nothing `running_` depends on changed since it was made
    QList<MyFilesSyncedRecord> tombstones_;
    QList<RemoteEntry> remoteEntries_;
};

// What starting a Fave App does: raised when it runs, else started as its entry says, by
// default; the self-check and tests install a `ScriptedFaveAppLauncher` that only notes the path.
// Main thread only.
class FaveAppLauncher : public Installed<FaveAppLauncher> {
public:
    virtual ~FaveAppLauncher() = default;
    // False when it could not be started: the computer beeps and the log says why.
    virtual bool launch(const FaveApp& app);
};

// A launcher that hands each app's path to `launches` and reports it started.
class ScriptedFaveAppLauncher final : public FaveAppLauncher {
public:
    explicit ScriptedFaveAppLauncher(std::function<void(const QString& path)> launches)
        : launches_(std::move(launches))
    {}
    bool launch(const FaveApp& app) override
    {
        launches_(app.path);
        return true;
    }

private:
    std::function<void(const QString& path)> launches_;
};

// Starting a Fave App through the installed launcher.
class AppActions final {
public:
    AppActions() = delete;
    // False when it could not be started: the computer beeps and the log says why.
    static bool launch(const FaveApp& app);
    // The entry behind a Fave App: the file the user picked, else its id.
    static std::optional<Platform::DesktopEntry> entry(const FaveApp& app);
};
