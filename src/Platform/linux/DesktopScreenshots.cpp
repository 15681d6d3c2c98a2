#include "Platform/linux/DesktopScreenshots.h"

#include "Platform/UserDirs.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <QVariantMap>

namespace Platform::linux_backend {

namespace {

const auto schema = QStringLiteral("org.gnome.gnome-screenshot");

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

bool DesktopScreenshots::capture()
{
    // Argument lists only: nothing goes through a shell.
    const std::pair<const char*, QStringList> tools[] = {
        {"gnome-screenshot", {QStringLiteral("--interactive")}},
        {"spectacle", {QStringLiteral("--gui")}},
        {"xfce4-screenshooter", {}},
    };
    for (const auto& [name, arguments] : tools) {
        const auto program = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!program.isEmpty() && QProcess::startDetached(program, arguments))
            return true;
    }
    auto bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    auto call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.portal.Desktop"),
                                               QStringLiteral("/org/freedesktop/portal/desktop"),
                                               QStringLiteral("org.freedesktop.portal.Screenshot"),
                                               QStringLiteral("Screenshot"));
    call << QString() << QVariantMap{{QStringLiteral("interactive"), true}};
    // The portal answers with a request handle and later a signal; the saved file is found by
    // the folder's own events, so neither is awaited.
    bus.asyncCall(call);
    return true;
}

} // namespace Platform::linux_backend
