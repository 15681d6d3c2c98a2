#include "Platform/linux/tray/StatusNotifierWatcherObject.h"

#include "Platform/linux/tray/DBusMenuBarItems.h"
#include "Platform/linux/tray/TrayItemTypes.h"

#include "StatusNotifierWatcherAdaptor.h"

#include <QDBusMessage>
#include <QDBusObjectPath>

namespace Platform::linux_backend {

StatusNotifierWatcherObject::StatusNotifierWatcherObject(DBusMenuBarItems& owner) : owner_(owner)
{
    // Owned by this object; exported with it.
    new StatusNotifierWatcherAdaptor(this);
}

QStringList StatusNotifierWatcherObject::registeredItems() const
{
    return owner_.registeredServices();
}

void StatusNotifierWatcherObject::RegisterStatusNotifierItem(const QString& service)
{
    const QString sender = calledFromDBus() ? message().service() : QString();
    QString busName = service;
    QString path = defaultTrayItemPath;
    if (service.startsWith(u'/')) {
        busName = sender;
        path = service;
    } else if (const auto slash = service.indexOf(u'/'); slash > 0) {
        busName = service.left(slash);
        path = service.mid(slash);
    }
    if (busName.isEmpty() || !QDBusObjectPath(path).path().startsWith(u'/')) {
        if (calledFromDBus())
            sendErrorReply(QDBusError::InvalidArgs, QStringLiteral("not a bus name or path"));
        return;
    }
    owner_.addService(busName + path);
}

} // namespace Platform::linux_backend
