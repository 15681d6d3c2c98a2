#include "Platform/linux/LogindSessionEvents.h"

#include "Platform/Log.h"
#include "Platform/Platform.h"

#include <QDBusConnection>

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
        if (!session.isEmpty())
            system.connect(QStringLiteral("org.freedesktop.login1"), sessionPath(session),
                           QStringLiteral("org.freedesktop.login1.Session"), QStringLiteral("Lock"),
                           this, SLOT(lockRequested()));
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
    emit screenLocked();
}

void LogindSessionEvents::screenSaverActiveChanged(bool active)
{
    if (active)
        emit screenLocked();
}

} // namespace Platform::linux_backend
