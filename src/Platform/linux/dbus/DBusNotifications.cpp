#include "Platform/linux/dbus/DBusNotifications.h"

#include "Platform/Log.h"
#include "Platform/Platform.h"

#include "NotificationsProxy.h"

#include <QDBusConnectionInterface>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QTimer>
#include <QVariantMap>

namespace Platform::linux_backend {

namespace {
const QString service = QStringLiteral("org.freedesktop.Notifications");
const QString path = QStringLiteral("/org/freedesktop/Notifications");
} // namespace

DBusNotifications::DBusNotifications(Bus bus)
    : bus_(bus ? std::move(bus) : [] { return QDBusConnection::sessionBus(); })
{}

QString DBusNotifications::bodyFor(const QString& body, bool serverReadsMarkup)
{
    return serverReadsMarkup ? body.toHtmlEscaped() : body;
}

Notifications::Authorization DBusNotifications::authorization() const
{
    auto bus = bus_();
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

void DBusNotifications::queryAuthorization(std::function<void(bool authorized)> done)
{
    auto bus = bus_();
    if (!bus.isConnected()) {
        QTimer::singleShot(0, [done = std::move(done)] {
            if (done)
                done(false);
        });
        return;
    }
    NotificationsProxy server(service, path, bus);
    server.setTimeout(queryTimeoutMilliseconds);
    // The watcher finishes on the thread it lives on, the main one; a bus without a server (or
    // a server that hangs) ends in an error reply, at the latest at the time-out.
    auto* watcher = new QDBusPendingCallWatcher(server.GetServerInformation());
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [done = std::move(done)](QDBusPendingCallWatcher* call) {
                         call->deleteLater();
                         if (done)
                             done(!call->isError());
                     });
}

void DBusNotifications::post(const Request& request)
{
    auto bus = bus_();
    if (!bus.isConnected()) {
        log().info(QStringLiteral("notifications"),
                   QStringLiteral("no session bus; notification dropped"));
        return;
    }
    NotificationsProxy server(service, path, bus);
    auto* watcher = new QDBusPendingCallWatcher(server.GetCapabilities());
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [request, bus](QDBusPendingCallWatcher* call) mutable {
                         call->deleteLater();
                         const QDBusPendingReply<QStringList> reply = *call;
                         // A server that does not answer is taken to read markup: escaping is the
                         // safe side.
                         const bool markup = reply.isError() ||
                                             reply.value().contains(QStringLiteral("body-markup"));
                         QVariantMap hints;
                         // The desktop entry the package installs, so a server can show its name
                         // and icon.
                         hints.insert(QStringLiteral("desktop-entry"), appIconName);
                         if (request.sound)
                             hints.insert(QStringLiteral("sound-name"),
                                          QStringLiteral("message-new-instant"));
                         else
                             hints.insert(QStringLiteral("suppress-sound"), true);
                         NotificationsProxy(service, path, bus)
                             .Notify(QStringLiteral("Tolvane"), 0, appIconName, request.title,
                                     bodyFor(request.body, markup), QStringList{}, hints, -1);
                     });
}

} // namespace Platform::linux_backend
