#include "Platform/linux/DesktopScreenshots.h"

#include "Platform/UserDirs.h"

#include "DBusPropertiesProxy.h"
#include "PortalScreenshotProxy.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <QVariantMap>

namespace Platform::linux_backend {

namespace {

const auto schema = QStringLiteral("org.gnome.gnome-screenshot");
const auto screenshotPortal = QStringLiteral("org.freedesktop.portal.Desktop");
const auto portalPath = QStringLiteral("/org/freedesktop/portal/desktop");

// Argument lists only: nothing goes through a shell.
struct ScreenshotTool {
    const char* name;
    QStringList arguments;
};
const ScreenshotTool screenshotTools[] = {
    {"gnome-screenshot", {QStringLiteral("--interactive")}},
    {"spectacle", {QStringLiteral("--gui")}},
    {"xfce4-screenshooter", {}},
};

QString installedProgram(const ScreenshotTool& tool)
{
    return QStandardPaths::findExecutable(QString::fromLatin1(tool.name));
}

// The portal runs and offers screenshots (a portal without a backend that takes them has no
// such interface), or the bus starts it on the first call.
bool screenshotPortalReachable()
{
    auto bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface())
        return false;
    const auto* names = bus.interface();
    if (names->isServiceRegistered(screenshotPortal).value()) {
        OrgFreedesktopDBusPropertiesInterface properties(screenshotPortal, portalPath, bus);
        // Asked only on a press of Capture with no program installed; a running portal
        // answers at once.
        properties.setTimeout(1000);
        auto answer = properties.Get(OrgFreedesktopPortalScreenshotInterface::staticInterfaceName(),
                                     QStringLiteral("version"));
        answer.waitForFinished();
        return answer.isValid();
    }
    const QDBusReply<QStringList> activatable = names->activatableServiceNames();
    return activatable.isValid() && activatable.value().contains(screenshotPortal);
}

std::optional<QString> gsettingsFolder()
{
    if (QStandardPaths::locate(QStandardPaths::GenericDataLocation,
                               QStringLiteral("glib-2.0/schemas/") + schema +
                                   QStringLiteral(".gschema.xml"))
            .isEmpty())
        return std::nullopt;
    const auto program = QStandardPaths::findExecutable(QStringLiteral("gsettings"));
    if (program.isEmpty())
        return std::nullopt;
    QProcess process;
    process.start(program, {QStringLiteral("get"), schema, QStringLiteral("auto-save-directory")});
    if (!process.waitForFinished(2000) || process.exitCode() != 0) {
        process.kill();
        process.waitForFinished(500);
        return std::nullopt;
    }
    // The value prints as a GVariant string: 'file:///home/u/Pictures' or ''.
    auto value = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    if (value.size() >= 2 && value.startsWith(u'\'') && value.endsWith(u'\''))
        value = value.mid(1, value.size() - 2);
    if (value.isEmpty())
        return std::nullopt;
    const auto url = QUrl(value);
    const auto path = url.isLocalFile() ? url.toLocalFile() : value;
    if (!path.startsWith(u'/'))
        return std::nullopt;
    return QDir::cleanPath(path);
}

} // namespace

std::optional<QString> DesktopScreenshots::saveFolder(const QString& configFolder,
                                                      const QString& home) const
{
    if (const auto folder = gsettingsFolder())
        return folder;
    const auto pictures = UserDirs::folder(configFolder, home, QStringLiteral("XDG_PICTURES_DIR"))
                              .value_or(home + QStringLiteral("/Pictures"));
    const auto screenshots = pictures + QStringLiteral("/Screenshots");
    if (QFileInfo(screenshots).isDir())
        return screenshots;
    return std::nullopt;
}

QStringList DesktopScreenshots::programs() const
{
    QStringList names;
    for (const auto& tool : screenshotTools)
        names << QString::fromLatin1(tool.name);
    return names;
}

bool DesktopScreenshots::canCapture() const
{
    for (const auto& tool : screenshotTools) {
        if (!installedProgram(tool).isEmpty())
            return true;
    }
    return screenshotPortalReachable();
}

bool DesktopScreenshots::capture()
{
    for (const auto& tool : screenshotTools) {
        const auto program = installedProgram(tool);
        if (!program.isEmpty() && QProcess::startDetached(program, tool.arguments))
            return true;
    }
    if (!screenshotPortalReachable())
        return false;
    OrgFreedesktopPortalScreenshotInterface portal(screenshotPortal, portalPath,
                                                   QDBusConnection::sessionBus());
    // The portal answers with a request handle and later a signal; the saved file is found by
    // the folder's own events, so neither is awaited.
    portal.Screenshot(QString(), QVariantMap{{QStringLiteral("interactive"), true}});
    return true;
}

} // namespace Platform::linux_backend
