#pragma once

#include <QImage>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QRectF>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>

namespace Platform {

// One tray item of another program as the desktop knows it. Every text here comes from
// another process: data to show or compare, never a format string or a path.
struct MenuBarItemRecord {
    // Names the item for the calls below: the owner's bus name and the item's object path.
    QString handle;
    // The owning process; 0 when the bus could not tell.
    qint64 pid = 0;
    QString id;
    QString title;
    QString toolTipTitle;
    QString objectPath;
    // A short text the item shows beside its icon, when it has one.
    QString text;
    QImage pixmap;
    QString iconName;
    bool itemIsMenu = false;
    // The item stands in a bar now: in Tolvane's bar while Tolvane hosts (then `frame` is its
    // button, in Qt's global y-down space), or in the desktop's own tray (frame unknown, empty).
    bool inBar = false;
    QRectF frame;

    friend bool operator==(const MenuBarItemRecord&, const MenuBarItemRecord&) = default;
};

// A tray item this process serves as another program would, from a bus connection and a thread
// of its own, so that moving and clicking an item in the bar can be checked on a real one. It
// leaves the bar when destroyed.
class MenuBarFixtureItem {
public:
    virtual ~MenuBarFixtureItem() = default;
    // The activations (primary clicks) the item received so far; any thread.
    virtual int activations() const = 0;
};

// Other programs' tray items (the menu-bar items of other apps). On Linux they are
// StatusNotifierItems: Tolvane owns the watcher when nobody does and then holds every item in
// its own bar window, showing only the apps the allow list lets through; under a desktop's
// tray it only reads the items and opens them. Main thread only.
class MenuBarItems : public QObject {
    Q_OBJECT
public:
    ~MenuBarItems() override = default;

    // Every registered item, in registration order, shown or not.
    virtual QList<MenuBarItemRecord> items() const = 0;
    // The host has read every item registered at start-up (their properties arrive
    // asynchronously); `itemsChanged` follows when this turns true.
    virtual bool hasReadItems() const { return true; }
    // Tolvane holds the items in its own bar, so it can hide and order them.
    virtual bool isHosting() const = 0;
    // Opens the item as a click at `at` (global y-down) would: its menu when it is only a
    // menu, else its primary action. True when the request was sent.
    virtual bool activate(const QString& handle, QPoint at) = 0;
    // The item's context menu, as a right click would open it. True when the request was sent.
    virtual bool contextMenu(const QString& handle, QPoint at) = 0;
    // The windows of `pid` that pop up over the bar (menus and popovers), plus the menu Tolvane
    // opened for one of its items.
    virtual QSet<quint32> popupWindows(qint64 pid) const = 0;
    // Puts the shown items in this order, left to right (handles not listed keep their place
    // after the listed ones). Does nothing while not hosting.
    virtual void setOrder(const QStringList& handles) = 0;
    // Drags the item in Tolvane's bar to `to` (global y-down), as a Super-drag of its button
    // would, so it lands left or right of what stands there. True when the bar took the drag.
    virtual bool drag(const QString& handle, QPoint to) = 0;
    // The item as the bar draws it on the bar's own colour; none when it is not in the bar.
    virtual std::optional<QImage> capture(const QString& handle) const = 0;
    // Serves an item with this Id and Title and registers it with the watcher; none where items
    // cannot be served (no session bus).
    virtual std::unique_ptr<MenuBarFixtureItem> serveFixtureItem(const QString& id,
                                                                 const QString& title)
    {
        Q_UNUSED(id);
        Q_UNUSED(title);
        return nullptr;
    }

signals:
    // An item came, went or changed (its properties, its place in the bar).
    void itemsChanged();
};

} // namespace Platform
