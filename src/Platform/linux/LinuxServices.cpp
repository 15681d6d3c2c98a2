#include "Platform/linux/LinuxServices.h"
#include "Platform/XdgBaseFolders.h"

#include "Platform/MovieWriter.h"

#include "Platform/linux/audio/LazyAudioOutput.h"
#include "Platform/linux/dbus/DBusNotifications.h"
#include "Platform/linux/dbus/GeoClueLocation.h"
#include "Platform/linux/dbus/LogindSessionEvents.h"
#include "Platform/linux/dbus/PortalAppearance.h"
#include "Platform/linux/desktop/DesktopScreenshots.h"
#include "Platform/linux/desktop/DesktopWorkspace.h"
#include "Platform/linux/desktop/LoggedSettingsPanes.h"
#include "Platform/linux/files/HomeCloudFolders.h"
#include "Platform/linux/files/InotifyFolderEvents.h"
#include "Platform/linux/files/JsonUserDefaults.h"
#include "Platform/linux/files/StatxFileMetadata.h"
#include "Platform/linux/modules/OwnModules.h"
#include "Platform/linux/places/OpenMeteoPlaceSearch.h"
#include "Platform/linux/places/TzdataPlaceSearch.h"
#include "Platform/linux/qt/QtApplication.h"
#include "Platform/linux/qt/QtClipboardPasteboard.h"
#include "Platform/linux/qt/QtColorDialogPicker.h"
#include "Platform/linux/qt/QtHttp.h"
#include "Platform/linux/qt/QtLog.h"
#include "Platform/linux/qt/QtScreens.h"
#include "Platform/linux/qt/QtSound.h"
#include "Platform/linux/system/LandlockSandbox.h"
#include "Platform/linux/system/LinuxProcess.h"
#include "Platform/linux/system/PamAuthentication.h"
#include "Platform/linux/tray/DBusMenuBarItems.h"
#include "Platform/linux/tray/JsonMenuBarAllowListStore.h"
#include "Platform/linux/tray/LinuxStatusBar.h"
#include "Platform/linux/vdir/VdirEventStore.h"
#include "Platform/linux/x11/DpmsDisplaySleep.h"
#include "Platform/linux/x11/EwmhActiveApps.h"
#include "Platform/linux/x11/X11HotKeys.h"
#include "Platform/linux/x11/X11InputTap.h"
#include "Platform/linux/x11/X11PanelWindows.h"
#include "Platform/linux/x11/X11Permissions.h"
#include "Platform/linux/x11/X11Pointer.h"
#include "Platform/linux/x11/X11Spaces.h"
#include "Platform/linux/x11/X11WindowList.h"
#include "Platform/linux/x11/XTestKeyEvents.h"
#include "Platform/linux/x11/selection/X11FilePromises.h"
#include "Platform/linux/x11/selection/XFixesDragPasteboard.h"
#include "Platform/linux/xdg/FreedesktopThumbnails.h"
#include "Platform/linux/xdg/ThemeSymbols.h"
#include "Platform/linux/xdg/XbelRecentFiles.h"
#include "Platform/linux/xdg/XdgApplications.h"
#include "Platform/linux/xdg/XdgAutostart.h"
#include "Platform/sim/SimAudioOutput.h"

#include "Platform/Bundle.h"
#include "Platform/Clock.h"
#include "Platform/InstallLayout.h"
#include "Platform/Paths.h"
#include "Platform/RegularFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QStandardPaths>

#include <chrono>
#include <ctime>

namespace Platform::linux_backend {

namespace {

class LinuxBundle final : public Bundle {
public:
    LinuxBundle(QString identifier, const QString& executable) : identifier_(std::move(identifier))
    {
        // The information list lives beside the executable; absent means not configured.
        const auto file =
            RegularFile::read(QFileInfo(executable).absolutePath() + QStringLiteral("/Info.json"));
        if (file.status == RegularFile::Status::loaded) {
            const auto doc = QJsonDocument::fromJson(file.bytes);
            if (doc.isObject())
                info_ = doc.object();
        }
    }
    std::optional<QString> identifier() const override
    {
        if (identifier_.isEmpty())
            return std::nullopt;
        return identifier_;
    }
    QJsonObject info() const override { return info_; }

private:
    QString identifier_;
    QJsonObject info_;
};

class XdgPaths final : public Paths {
public:
    explicit XdgPaths(const ProcessInfo& process) : process_(process) {}
    QString home() const override
    {
        return ProcessInfo::homeFrom(process_.rawEnvironmentValue(QStringLiteral("HOME")),
                                     process_.realHomeDirectory());
    }
    QString configHome() const override { return folders().configHome(); }
    QString dataHome() const override { return folders().dataHome(); }
    QString cacheHome() const override { return folders().cacheHome(); }
    QString stateHome() const override { return folders().stateHome(); }
    QString tempDirectory() const override { return QDir::tempPath(); }

private:
    XdgBaseFolders folders() const
    {
        return XdgBaseFolders(
            [this](const QString& name) { return process_.environmentValue(name); }, home());
    }
    const ProcessInfo& process_;
};

// The encoder lives in the "movies" module, opened at the first movie written; without the
// module no file is ever written.
class ModuleMovieWriter final : public MovieWriter {
public:
    bool write(const QString& path, QSize size, int frameCount, int framesPerSecond,
               const std::function<QImage(int)>& frame) override
    {
        using Write = bool (*)(const QString&, QSize, int, int, const std::function<QImage(int)>&);
        const auto write =
            reinterpret_cast<Write>(OwnModules::resolve("movies", "tolvaneWriteMovie"));
        return write && write(path, size, frameCount, framesPerSecond, frame);
    }
};

class SystemClock final : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTimeUtc(); }
    // The time since boot, sleep included: a countdown's real end comes while the machine
    // sleeps too, and this clock, unlike the steady one, does not stop then.
    qint64 monotonicMilliseconds() const override
    {
        timespec boot{};
        if (::clock_gettime(CLOCK_BOOTTIME, &boot) != 0) {
            using namespace std::chrono;
            return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
        }
        return qint64(boot.tv_sec) * 1000 + boot.tv_nsec / 1000000;
    }
};

} // namespace

Services services(const QString& bundleIdentifier, const QStringList& arguments)
{
    Services s;
    auto process = std::make_shared<LinuxProcess>(arguments);
    s.bundle = std::make_shared<LinuxBundle>(bundleIdentifier, arguments.value(0));
    s.paths = std::make_shared<XdgPaths>(*process);
    s.process = process;
    s.defaults = std::make_shared<JsonUserDefaultsStore>(
        [paths = s.paths] { return paths->configHome() + QStringLiteral("/Tolvane"); },
        bundleIdentifier.isEmpty() ? QStringLiteral("Tolvane") : bundleIdentifier);
    s.clock = std::make_shared<SystemClock>();
    s.log = std::make_shared<QtLog>();
    s.application = std::make_shared<QtApplication>(bundleIdentifier, arguments.mid(1));
    s.notifications = std::make_shared<DBusNotifications>();
    s.screens = std::make_shared<QtScreens>();
    s.sandbox = std::make_shared<LandlockSandbox>();
    auto panels = std::make_shared<X11PanelWindows>();
    s.windowList = std::make_shared<X11WindowList>(*panels);
    s.panelWindows = panels;
    s.spaces = std::make_shared<X11Spaces>();
    s.displaySleep = std::make_shared<DpmsDisplaySleep>();
    s.pointer = std::make_shared<X11Pointer>();
    s.statusBar = std::make_shared<LinuxStatusBar>();
    s.workspace = std::make_shared<DesktopWorkspace>();
    // The session starts the very executable that registered: the installed program when this
    // runs installed (also after an upgrade replaced the file under it), a build's own
    // executable only when this runs from that build.
    s.launchAtLogin =
        std::make_shared<XdgAutostart>([paths = s.paths] { return paths->configHome(); },
                                       QStringList{InstallLayout::executablePath()});
    s.settingsPanes = std::make_shared<LoggedSettingsPanes>();
    s.permissions = std::make_shared<X11Permissions>();
    s.colorPicker = std::make_shared<QtColorDialogPicker>();
    s.appearance = std::make_shared<PortalAppearance>();
    s.symbols = std::make_shared<ThemeSymbols>();
    s.hotKeys = std::make_shared<X11HotKeys>();
    s.inputTap = std::make_shared<X11InputTap>();
    s.pasteboard = std::make_shared<QtClipboardPasteboard>();
    // "TOLVANE_AUDIO=null" (test runs) plays nothing and logs each clip instead.
    if (process->environmentValue(QStringLiteral("TOLVANE_AUDIO")) == QStringLiteral("null"))
        s.audioOutput = std::make_shared<sim::RecordingAudioOutput>(true);
    else
        s.audioOutput = std::make_shared<LazyAudioOutput>();
    s.http = std::make_shared<QtHttp>();
    s.sound = std::make_shared<QtSound>();
    s.authentication = std::make_shared<PamAuthentication>();
    s.sessionEvents = std::make_shared<LogindSessionEvents>();
    // What the calendar files came to is kept in the cache between runs: a start then parses
    // only the files that changed since.
    s.eventStore = std::make_shared<VdirEventStore>(
        QTimeZone::systemTimeZone(), std::function<QString()>([paths = s.paths] {
            return QDir(paths->cacheHome())
                .filePath(QStringLiteral("Tolvane/calendar-files.index"));
        }));
    s.placeSearch = std::make_shared<OpenMeteoPlaceSearch>(
        &OpenMeteoPlaceSearch::configuredEndpoint, std::make_shared<TzdataPlaceSearch>());
    s.dragPasteboard = std::make_shared<XFixesDragPasteboard>();
    s.filePromises = std::make_shared<X11FilePromises>();
    s.thumbnails =
        std::make_shared<FreedesktopThumbnails>(std::function<QString()>([paths = s.paths] {
            return QDir(paths->cacheHome()).filePath(QStringLiteral("thumbnails"));
        }));
    s.movieWriter = std::make_shared<ModuleMovieWriter>();
    // Every file below is named through `paths` when it is used, not now: an isolated run moves
    // its home and XDG folders into its scratch home after these services exist, and must
    // never read (or even look at) a file of the home it was started in.
    s.location = std::make_shared<GeoClueLocation>(
        QDBusConnection::systemBus(), std::function<QString()>([paths = s.paths] {
            return QDir(paths->configHome()).filePath(QStringLiteral("Tolvane/location-granted"));
        }));
    s.keyEvents = std::make_shared<XTestKeyEvents>();
    s.activeApps = std::make_shared<EwmhActiveApps>();
    s.menuBarAllowListStore =
        std::make_shared<JsonMenuBarAllowListStore>(std::function<QString()>([paths = s.paths] {
            return QDir(paths->configHome())
                .filePath(QStringLiteral("Tolvane/MenuBarAllowList.json"));
        }));
    s.menuBarItems =
        DBusMenuBarItems::onSessionBus(s.statusBar.get(), s.menuBarAllowListStore.get());

    s.fileMetadata = std::make_shared<StatxFileMetadata>();
    s.folderEvents = std::make_shared<InotifyFolderEvents>();
    s.screenshots = std::make_shared<DesktopScreenshots>();

    s.applications = std::make_shared<XdgApplications>(
        [paths = s.paths, process] { return XdgApplications::environmentOf(*paths, *process); });
    s.cloudFolders =
        std::make_shared<HomeCloudFolders>([paths = s.paths] { return paths->home(); });
    s.recentFiles = std::make_shared<XbelRecentFiles>([paths = s.paths] {
        return QDir(paths->dataHome()).filePath(QStringLiteral("recently-used.xbel"));
    });
    return s;
}

} // namespace Platform::linux_backend
