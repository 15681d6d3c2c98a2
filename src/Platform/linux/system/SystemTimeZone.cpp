#include "Platform/linux/system/SystemTimeZone.h"

#include <QString>
#include <QTimeZone>

#include <cstdlib>
#include <ctime>

namespace Platform::linux_backend::SystemTimeZone {

namespace {

bool knownZone(const QByteArray& id)
{
    return !id.isEmpty() && QTimeZone(id).isValid();
}

} // namespace

QByteArray usableVariable(const QByteArray& tz)
{
    // An empty TZ is UTC to the C library and to the toolkit alike.
    if (tz.isEmpty())
        return tz;
    const QByteArray id = tz.startsWith(':') ? tz.mid(1) : tz;
    if (knownZone(id))
        return tz;
    // The C library also takes a zone file's path, which the toolkit knows by the zone's name.
    static const QByteArray zoneFiles = "/usr/share/zoneinfo/";
    if (id.startsWith(zoneFiles) && !id.contains("/../") && knownZone(id.mid(zoneFiles.size())))
        return id.mid(zoneFiles.size());
    return {};
}

QString settle()
{
    const QByteArray tz = qgetenv("TZ");
    const QByteArray usable = usableVariable(tz);
    if (usable == tz)
        return {};
    if (usable.isEmpty())
        qunsetenv("TZ");
    else
        qputenv("TZ", usable);
    if (!knownZone(QTimeZone::systemTimeZoneId()))
        qputenv("TZ", QByteArrayLiteral("UTC"));
    ::tzset();
    return QStringLiteral("TZ names no time zone this system knows (%1): dates and times are in "
                          "%2 instead.")
        .arg(QString::fromLocal8Bit(tz).left(64), QString::fromUtf8(QTimeZone::systemTimeZoneId()));
}

} // namespace Platform::linux_backend::SystemTimeZone
