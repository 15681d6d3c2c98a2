#include "Platform/linux/DBusNotifications.h"

#include "Platform/Log.h"
#include "Platform/Platform.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QTimer>
#include <QVariantMap>

namespace Platform::linux_backend {

namespace {
const QString service = QStringLiteral("org.freedesktop.Notifications");
const QString path = QStringLiteral("/org/freedesktop/Notifications");
} // namespace

Notifications::Authorization DBusNotifications::authorization() const
{
    auto bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface())
        return Authorization::denied;
    return bus.interface()->isServiceRegistered(service).value() ? Authorization::authorized
                                                                 : Authorization::denied;
}

void DBusNotifications::requestAuthorization(std::function<void(bool granted)> done)
{
    const bool granted = authorization() == Authorization::authorized;
    QTimer::singleShot(0, [done = std::move(done), granted] {
        if (done)
            done(granted);
    });
}

void DBusNotifications::post(const Request& request)
{
    auto bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        log().info(QStringLiteral("notifications"),
                   QStringLiteral("no session bus; notification dropped"));
        return;
    }
    auto message = QDBusMessage::createMethodCall(service, path, service, QStringLiteral("Notify"));
    QVariantMap hints;
    if (request.sound)
        hints.insert(QStringLiteral("sound-name"), QStringLiteral("message-new-instant"));
    message << QStringLiteral("Tolvane") << uint(0) << QStringLiteral("tolvane") << request.title
            << request.body << QStringList{} << hints << int(-1);
    bus.asyncCall(message);
}

} // namespace Platform::linux_backend
