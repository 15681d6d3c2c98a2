#pragma once

#include "Platform/MenuBarAllowListStore.h"
#include "Platform/MenuBarItems.h"

#include <QHash>
#include <QList>

#include <functional>
#include <map>

namespace Platform::sim {

// The allow list in memory, with switches that make reading or writing fail.
class SimMenuBarAllowListStore final : public MenuBarAllowListStore {
    Q_OBJECT
public:
    ReadResult read() const override;
    QString write(const QJsonArray& list) override;

    // What the list holds; tests may set it directly (no write is counted then).
    QJsonArray list;
    bool readFails = false;
    bool writeFails = false;
    int writes = 0;
    int reads = 0;

    // The state of the first entry naming `bundleID`; none when unlisted or unknown.
    std::optional<bool> isAllowed(const QString& bundleID) const;
    // Appends an entry, as the host does for a new app (not counted as a write).
    void addEntry(const QString& bundleID, bool allowed);
};

// A scripted desktop of other apps' tray items: apps (processes) with items, launched and
// quit at will; the host's rule that only allowed apps stand in the bar (while hosting);
// presses, context menus and pop-up windows recorded or scripted. Frames follow a bar at the
// top right of a 1440 px wide screen, 24 px per item, left to right in `order`.
class SimMenuBarWorld final : public MenuBarItems {
    Q_OBJECT
public:
    explicit SimMenuBarWorld(SimMenuBarAllowListStore& store);

    QList<MenuBarItemRecord> items() const override;
    bool isHosting() const override { return hosting; }
    bool activate(const QString& handle, QPoint at) override;
    bool contextMenu(const QString& handle, QPoint at) override;
    QSet<quint32> popupWindows(qint64 pid) const override;
    void setOrder(const QStringList& handles) override;
    std::optional<QImage> capture(const QString& handle) const override;
    bool drag(const QString& handle, QPoint to) override;

    // Registers an item of process `pid`; its handle is made from pid and path when empty.
    // While hosting, a new id gets an allowed entry in the allow list.
    MenuBarItemRecord& addItem(qint64 pid, MenuBarItemRecord item);
    // The process's items leave, as when it quits.
    void quit(qint64 pid);
    void changed() { emit itemsChanged(); }
    MenuBarItemRecord* item(const QString& handle);

    bool hosting = true;
    // Where the bar's right end sits, in global y-down pixels.
    int barRight = 1440;
    static constexpr int itemWidth = 24;
    QStringList order;
    QHash<qint64, QSet<quint32>> popups;
    QHash<QString, QImage> captures;
    bool activationFails = false;
    // Drags are taken but move nothing (the item stays where it is).
    bool dragsStick = false;
    int drags = 0;
    struct Press {
        QString handle;
        QPoint at;
        bool context = false;
    };
    QList<Press> presses;
    // Runs after each recorded press (a script may open a pop-up, say).
    std::function<void(const Press&)> onPress;

private:
    bool shown(const MenuBarItemRecord& item) const;
    SimMenuBarAllowListStore& store_;
    QList<MenuBarItemRecord> items_;
};

} // namespace Platform::sim
