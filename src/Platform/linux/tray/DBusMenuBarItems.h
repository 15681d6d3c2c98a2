#pragma once

#include "Platform/MenuBarItems.h"
#include "Platform/linux/tray/TrayIcons.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QHash>
#include <QImage>
#include <QPointer>

#include <memory>

class QDBusServiceWatcher;
class QMenu;

namespace Platform {
class MenuBarAllowListStore;
class StatusBar;
class StatusItem;
} // namespace Platform

namespace Platform::linux_backend {

class DBusTrayItem;
class StatusNotifierWatcherObject;

// Other apps' StatusNotifierItems on the session bus. At start-up it takes the name
// "org.kde.StatusNotifierWatcher" when nobody owns it (replaceable by a desktop's own watcher;
// losing it, it reads the new owner's items) and then holds every item in Tolvane's status bar,
// showing the apps the allow list lets through (adding an allowed entry for each new Id).
// Where another watcher runs it only reads that watcher's items and opens them.
//
// Each item's properties are read asynchronously (500 ms timeout) and again on its New*
// signals; an item of wrong types is dropped with one log line, as is a pixmap that is not
// 4·w·h bytes or larger than 256 px, and a menu deeper than 8 levels or longer than 256
// entries. Icon names are looked up in the icon theme (and the folder an item's IconThemePath
// names) only, never as paths; another program names them, so the files are found, read through
// FileKit and decoded off the main thread: a named pipe planted as an icon is refused, never
// waited on.
class DBusMenuBarItems final : public MenuBarItems {
    Q_OBJECT
public:
    static inline const QString watcherName = QStringLiteral("org.kde.StatusNotifierWatcher");
    static constexpr int propertyTimeout = 500;
    static constexpr int maxPixmapSide = 256;
    static constexpr int maxMenuDepth = 8;
    static constexpr int maxMenuEntries = 256;

    // `bar` shows the items while hosting; `store` decides which apps it shows.
    DBusMenuBarItems(QDBusConnection bus, StatusBar* bar, MenuBarAllowListStore* store);
    ~DBusMenuBarItems() override;
    // On the session bus named by DBUS_SESSION_BUS_ADDRESS, connected at the first use; without
    // one no items are read.
    static std::shared_ptr<DBusMenuBarItems> onSessionBus(StatusBar* bar,
                                                          MenuBarAllowListStore* store);

    // Takes the watcher name or follows the running watcher; the first call of any member
    // below does it (the bus needs the application object, which comes later than this).
    void start();
    bool isStarted() const { return started_; }

    QList<MenuBarItemRecord> items() const override;
    bool hasReadItems() const override;
    bool isHosting() const override
    {
        ensureStarted();
        return hosting_;
    }
    bool activate(const QString& handle, QPoint at) override;
    bool contextMenu(const QString& handle, QPoint at) override;
    QSet<quint32> popupWindows(qint64 pid) const override;
    void setOrder(const QStringList& handles) override;
    bool drag(const QString& handle, QPoint to) override;
    std::optional<QImage> capture(const QString& handle) const override;
    std::unique_ptr<MenuBarFixtureItem> serveFixtureItem(const QString& id,
                                                         const QString& title) override;

    // The registered item services ("<bus name><object path>"), as the watcher lists them.
    QStringList registeredServices() const;
    // The menu open for one of the items, while it is open.
    QMenu* openMenu() const;
    // Waits for the icons asked for so far and hands them over (tests).
    void waitForIconsForTesting();

private slots:
    void addService(const QString& service);
    void removeService(const QString& service);

private:
    // Puts the bar in this order and lays it out before returning.
    void arrangeNow(const QList<const StatusItem*>& order);
    friend class DBusTrayItem;
    friend class StatusNotifierWatcherObject;

    void takeWatcherName();
    void followWatcher();
    void readWatcherItems();
    void watcherOwnerChanged(const QString& name, const QString& oldOwner, const QString& newOwner);
    void ensureStarted() const;
    void itemRead(DBusTrayItem* item);
    void present();
    bool isAllowed(const QString& bundleID);
    DBusTrayItem* find(const QString& handle) const;
    void showMenu(DBusTrayItem* item, QPoint at);
    void clicked(DBusTrayItem* item, int button);

    QDBusConnection bus_;
    QPointer<StatusBar> bar_;
    QPointer<MenuBarAllowListStore> store_;
    bool started_ = false;
    bool resolveSessionBus_ = false;
    bool hosting_ = false;
    bool watcherRead_ = false;
    std::unique_ptr<StatusNotifierWatcherObject> watcherObject_;
    QDBusServiceWatcher* ownerWatcher_ = nullptr;
    QDBusServiceWatcher* itemOwners_ = nullptr;
    QList<DBusTrayItem*> items_;
    QPointer<QMenu> openMenu_;
    qint64 openMenuPid_ = 0;

    // Last: it ends first, waiting for an icon job under way.
    TrayIcons icons_;
};

} // namespace Platform::linux_backend
