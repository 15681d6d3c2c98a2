#pragma once

#include <QDBusContext>
#include <QObject>
#include <QString>
#include <QStringList>

namespace Platform::linux_backend {

class DBusMenuBarItems;

// The StatusNotifierWatcher Tolvane exports while it owns the watcher name, for the apps whose
// tray items it then holds. Its bus side is the adaptor generated from
// linux/dbus/org.kde.StatusNotifierWatcher.xml, which asks this object for every call and
// property and passes its signals on; the items themselves are DBusMenuBarItems'. Main thread.
class StatusNotifierWatcherObject final : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ registeredItems)
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ isHostRegistered)
    Q_PROPERTY(int ProtocolVersion READ protocolVersion)
public:
    explicit StatusNotifierWatcherObject(DBusMenuBarItems& owner);
    QStringList registeredItems() const;
    bool isHostRegistered() const { return true; }
    int protocolVersion() const { return 0; }

public slots:
    // `service` is a bus name, a bus name and a path, or a path of the caller's own.
    void RegisterStatusNotifierItem(const QString& service);
    void RegisterStatusNotifierHost(const QString&) {}

signals:
    void StatusNotifierItemRegistered(const QString& service);
    void StatusNotifierItemUnregistered(const QString& service);
    void StatusNotifierHostRegistered();

private:
    DBusMenuBarItems& owner_;
};

} // namespace Platform::linux_backend
