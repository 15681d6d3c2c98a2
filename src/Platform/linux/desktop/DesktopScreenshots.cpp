#include "Platform/linux/desktop/DesktopScreenshots.h"

#include "Platform/Log.h"
#include "Platform/Platform.h"
#include "Platform/UserDirs.h"

#include "DBusPropertiesProxy.h"
#include "PortalScreenshotProxy.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>
#include <QVariantMap>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform::linux_backend {

namespace {

const auto schema = QStringLiteral("org.gnome.gnome-screenshot");
const auto screenshotPortal = QStringLiteral("org.freedesktop.portal.Desktop");
const auto portalPath = QStringLiteral("/org/freedesktop/portal/desktop");

// Argument lists only: nothing goes through a shell. `arguments` start a program that cannot be
// told the file to save.
struct ScreenshotTool {
    const char* name;
    QStringList arguments;
};
const ScreenshotTool screenshotTools[] = {
    {"gnome-screenshot", {}},
    {"spectacle", {QStringLiteral("--gui")}},
    {"xfce4-screenshooter", {}},
};

// Nothing at all stands at `path`, not even a dangling link.
bool nothingAt(const QString& path)
{
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) != 0 && errno == ENOENT;
}

// `folder`/`base` + `extension`, or with " (2)", " (3)" … before the extension while taken.
QString freeName(const QString& folder, const QString& base, const QString& extension, int from)
{
    for (int n = from;; ++n) {
        const auto name =
            n < 2 ? base + extension : base + QStringLiteral(" (%1)").arg(n) + extension;
        const auto path = folder + u'/' + name;
        if (nothingAt(path) || n > 9999)
            return path;
    }
}

bool renameNoReplace(const QString& from, const QString& to)
{
    const auto source = QFile::encodeName(from);
    const auto target = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) ==
        0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without the no-replace rename: a hard link refuses an existing name too.
    if (::link(source.constData(), target.constData()) != 0)
        return false;
    ::unlink(source.constData());
    return true;
}

// Waits for the portal's answer to one capture and moves the saved picture into the folder.
class PortalCaptureMove final : public QObject {
    Q_OBJECT
public:
    PortalCaptureMove(QString folder, std::function<void()> ended)
        : folder_(std::move(folder)), ended_(std::move(ended))
    {}

public slots:
    void response(uint code, const QVariantMap& results)
    {
        deleteLater();
        if (ended_)
            ended_();
        if (code != 0)
            return; // cancelled or failed: there is no picture
        const auto url = QUrl(results.value(QStringLiteral("uri")).toString());
        if (!url.isLocalFile())
            return;
        const auto saved = url.toLocalFile();
        if (QFileInfo(saved).absolutePath() == QDir(folder_).absolutePath())
            return;
        if (moveInto(saved, folder_).isEmpty())
            Platform::log().warning(
                QStringLiteral("desktop"),
                QStringLiteral("The screenshot stays where the portal saved it: ") + saved);
    }

private:
    QString folder_;
    std::function<void()> ended_;
};

// Tells `ended` once the detached program `pid` has gone away. It is not our child (it outlives
// us), so it is looked for rather than waited for, and given up on after an hour.
void watchProgram(qint64 pid, std::function<void()> ended)
{
    auto* timer = new QTimer(QCoreApplication::instance());
    timer->setInterval(250);
    const auto started = std::chrono::steady_clock::now();
    QObject::connect(timer, &QTimer::timeout, timer, [timer, pid, started, ended] {
        const bool gone = ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
        if (!gone && std::chrono::steady_clock::now() - started < std::chrono::hours(1))
            return;
        timer->deleteLater();
        timer->stop();
        ended();
    });
    timer->start();
}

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

bool DesktopScreenshots::capture(const QString& folder, std::function<void()> ended)
{
    for (const auto& tool : screenshotTools) {
        const auto program = installedProgram(tool);
        if (program.isEmpty())
            continue;
        const auto told = captureArguments(QString::fromLatin1(tool.name),
                                           captureFile(folder, QDateTime::currentDateTime()));
        qint64 pid = 0;
        if (QProcess::startDetached(program, told.value_or(tool.arguments), QString(), &pid)) {
            if (ended && pid > 0)
                watchProgram(pid, std::move(ended));
            return true;
        }
    }
    if (!screenshotPortalReachable())
        return false;
    auto bus = QDBusConnection::sessionBus();
    // The request's path follows from our bus name and a token of ours, so its answer is
    // listened for before the call that could send it.
    static int requests = 0;
    const auto token = QStringLiteral("tolvane_capture_%1_%2")
                           .arg(QCoreApplication::applicationPid())
                           .arg(++requests);
    auto sender = bus.baseService().mid(1);
    sender.replace(u'.', u'_');
    const auto request = portalPath + QStringLiteral("/request/") + sender + u'/' + token;
    auto* move = new PortalCaptureMove(folder, std::move(ended));
    bus.connect(screenshotPortal, request, QStringLiteral("org.freedesktop.portal.Request"),
                QStringLiteral("Response"), move, SLOT(response(uint, QVariantMap)));
    OrgFreedesktopPortalScreenshotInterface portal(screenshotPortal, portalPath, bus);
    portal.Screenshot(QString(), QVariantMap{{QStringLiteral("interactive"), true},
                                             {QStringLiteral("handle_token"), token}});
    return true;
}

QString captureFile(const QString& folder, const QDateTime& at)
{
    return freeName(folder,
                    QStringLiteral("Screenshot from ") +
                        at.toString(QStringLiteral("yyyy-MM-dd hh-mm-ss")),
                    QStringLiteral(".png"), 1);
}

std::optional<QStringList> captureArguments(const QString& program, const QString& file)
{
    if (program == QStringLiteral("gnome-screenshot"))
        return QStringList{QStringLiteral("--area"), QStringLiteral("--file=") + file};
    if (program == QStringLiteral("spectacle"))
        return QStringList{QStringLiteral("--region"), QStringLiteral("--background"),
                           QStringLiteral("--nonotify"), QStringLiteral("--output"), file};
    if (program == QStringLiteral("xfce4-screenshooter"))
        return QStringList{QStringLiteral("--region"), QStringLiteral("--save"), file};
    return std::nullopt;
}

QString moveInto(const QString& saved, const QString& folder)
{
    struct stat status {};
    if (::lstat(QFile::encodeName(saved).constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return {};
    const QFileInfo info(saved);
    const auto suffix = info.suffix();
    const auto base = suffix.isEmpty() ? info.fileName() : info.completeBaseName();
    const auto extension = suffix.isEmpty() ? QString() : u'.' + suffix;
    // Another file may take the free name between the look and the rename: try the next.
    for (int n = 1; n < 100; ++n) {
        const auto target = freeName(folder, base, extension, n);
        if (renameNoReplace(saved, target))
            return target;
        if (errno != EEXIST)
            return {};
    }
    return {};
}

} // namespace Platform::linux_backend

#include "DesktopScreenshots.moc"
