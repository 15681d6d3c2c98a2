#include "Platform/linux/dbus/LogindSessionEvents.h"

#include "Platform/Log.h"
#include "Platform/Platform.h"

#include "DBusPropertiesProxy.h"
#include "ScreenSaverProxy.h"

#include <QDBusConnection>
#include <QDBusReply>
#include <QDBusVariant>

namespace Platform::linux_backend {

QString LogindSessionEvents::sessionPath(const QByteArray& sessionId)
{
    QString path = QStringLiteral("/org/freedesktop/login1/session/");
    for (qsizetype i = 0; i < sessionId.size(); ++i) {
        const char c = sessionId[i];
        const bool digit = c >= '0' && c <= '9';
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (letter || (digit && i > 0))
            path += QLatin1Char(c);
        else
            path += QStringLiteral("_%1").arg(uint(uchar(c)), 2, 16, QLatin1Char('0'));
    }
    return path;
}

void LogindSessionEvents::start()
{
    if (started_)
        return;
    started_ = true;
    QStringList missing;
    QDBusConnection system = QDBusConnection::systemBus();
    if (system.isConnected()) {
        system.connect(QStringLiteral("org.freedesktop.login1"),
                       QStringLiteral("/org/freedesktop/login1"),
                       QStringLiteral("org.freedesktop.login1.Manager"),
                       QStringLiteral("PrepareForSleep"), this, SLOT(prepareForSleep(bool)));
        const QByteArray session = qgetenv("XDG_SESSION_ID");
        if (!session.isEmpty()) {
            const QString login1 = QStringLiteral("org.freedesktop.login1");
            const QString path = sessionPath(session);
            const QString sessionInterface = QStringLiteral("org.freedesktop.login1.Session");
            system.connect(login1, path, sessionInterface, QStringLiteral("Lock"), this,
                           SLOT(lockRequested()));
            system.connect(login1, path, sessionInterface, QStringLiteral("Unlock"), this,
                           SLOT(unlockRequested()));
            system.connect(login1, path, QStringLiteral("org.freedesktop.DBus.Properties"),
                           QStringLiteral("PropertiesChanged"), this,
                           SLOT(sessionPropertiesChanged(QString, QVariantMap, QStringList)));
            OrgFreedesktopDBusPropertiesInterface properties(login1, path, system);
            properties.setTimeout(2000);
            const QDBusReply<QDBusVariant> hint =
                properties.Get(sessionInterface, QStringLiteral("LockedHint"));
            if (hint.isValid() && hint.value().variant().toBool())
                setScreenLocked(true);
        }
    } else {
        missing << QStringLiteral("system");
    }
    QDBusConnection sessionBus = QDBusConnection::sessionBus();
    if (sessionBus.isConnected()) {
        for (const QString& path :
             {QStringLiteral("/org/freedesktop/ScreenSaver"), QStringLiteral("/ScreenSaver")})
            sessionBus.connect(QString(), path, QStringLiteral("org.freedesktop.ScreenSaver"),
                               QStringLiteral("ActiveChanged"), this,
                               SLOT(screenSaverActiveChanged(bool)));
        // The state at start; the signals keep it from here on.
        OrgFreedesktopScreenSaverInterface screenSaver(
            QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("/ScreenSaver"),
            sessionBus);
        screenSaver.setTimeout(2000);
        const QDBusReply<bool> active = screenSaver.GetActive();
        if (active.isValid() && active.value())
            setScreenLocked(true);
    } else {
        missing << QStringLiteral("session");
    }
    if (!missing.isEmpty())
        Platform::log().info(
            QStringLiteral("privacy"),
            QStringLiteral("no %1 bus: sleep and screen lock are not observed there")
                .arg(missing.join(QStringLiteral(" and "))));
}

void LogindSessionEvents::prepareForSleep(bool starting)
{
    if (starting)
        emit willSleep();
}

void LogindSessionEvents::lockRequested()
{
    setScreenLocked(true);
    emit screenLocked();
}

void LogindSessionEvents::unlockRequested()
{
    setScreenLocked(false);
}

void LogindSessionEvents::screenSaverActiveChanged(bool active)
{
    setScreenLocked(active);
    if (active)
        emit screenLocked();
}

void LogindSessionEvents::sessionPropertiesChanged(const QString&, const QVariantMap& changed,
                                                   const QStringList&)
{
    const auto hint = changed.find(QStringLiteral("LockedHint"));
    if (hint != changed.end())
        setScreenLocked(hint->toBool());
}

} // namespace Platform::linux_backend
