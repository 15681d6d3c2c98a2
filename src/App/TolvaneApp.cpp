#include "App/TolvaneApp.h"

#include "FileKit/AtomicFile.h"
#include "FileKit/PrivateFiles.h"

#include "App/AppDelegate.h"
#include "App/AppModel.h"
#include "App/PlatformPlaceFinder.h"
#include "App/PlatformSyncContainer.h"
#include "App/SyncFolderChoice.h"
#include "AppSupport/AppStoreOverride.h"
#include "AppSupport/CheckRunStore.h"
#include "AppSupport/IsolationDiagnostics.h"
#include "AppSupport/PrototypeIsolation.h"
#include "AppSupport/RunKinds.h"
#include "FileKit/AtomicFile.h"
#include "FileKit/PrivateFiles.h"
#include "Floating/Panels/ControlStyle.h"
#include "Floating/Panels/FloatingSurface.h"
#include "Floating/StatusItems/Updates.h"
#include "InputSoundsKit/InputSoundLibrary.h"
#include "Platform/Application.h"
#include "Platform/InstallLayout.h"
#include "Platform/Log.h"
#include "Platform/Paths.h"
#include "Platform/Platform.h"
#include "Platform/ProcessInfo.h"
#include "Platform/UserDefaults.h"
#include "Platform/linux/LinuxServices.h"
#include "Platform/linux/files/FolderCloudContainer.h"
#include "Platform/linux/system/SystemTimeZone.h"
#include "Platform/linux/x11/X11ConnectionLoss.h"
#include "Platform/linux/xdg/ThemeSymbols.h"
#include "Platform/linux/xdg/ToolkitFonts.h"
#include "Platform/linux/xdg/ToolkitThemes.h"
#include "Shelf/MenuBarAllowList.h"
#include "SyncFolderKit/SyncStorage.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <variant>

#include <unistd.h>

QString TolvaneApp::isolatedHome()
{
    auto& process = Platform::process();
    if (auto home = process.environmentValue(QStringLiteral("CFFIXED_USER_HOME"));
        home && home->startsWith(u'/'))
        return QDir::cleanPath(*home);
    return QDir::cleanPath(AppStoreOverride::directory().value_or(QString()) +
                           QStringLiteral("/Home"));
}

namespace {
// Points the home and XDG folders at the scratch home, made first.
void moveIntoScratchHome()
{
    auto& process = Platform::process();
    const auto home = PrototypeIsolation::scratchHome(TolvaneApp::isolatedHome());
    for (const auto& folder : {home.config, home.data, home.cache, home.state, home.temp})
        QDir().mkpath(folder);
    process.setEnvironmentValue(QStringLiteral("HOME"), home.home);
    process.setEnvironmentValue(QStringLiteral("XDG_CONFIG_HOME"), home.config);
    process.setEnvironmentValue(QStringLiteral("XDG_DATA_HOME"), home.data);
    process.setEnvironmentValue(QStringLiteral("XDG_CACHE_HOME"), home.cache);
    process.setEnvironmentValue(QStringLiteral("XDG_STATE_HOME"), home.state);
    process.setEnvironmentValue(QStringLiteral("TMPDIR"), home.temp);
}

// A prototype that is not isolated, and a check run without a store fit for it, end here with
// their one line: nothing has read a setting or opened a store yet.
bool refusesBeforeAnyFile()
{
    auto& process = Platform::process();
    if (AppDelegate::refusesPrototypeLaunch()) {
        process.writeStandardError(AppDelegate::prototypeRefusal);
        process.exit(2);
        return true;
    }
    if (const auto refusal = CheckRunStore::refusalForThisProcess(process.realHomeDirectory())) {
        process.writeStandardOutput(refusal->line);
        process.exit(refusal->status);
        return true;
    }
    return false;
}

using QuitClock = std::chrono::steady_clock;
// From quit's start to the process's end, with room left for the exit itself.
constexpr auto quitBudget = std::chrono::milliseconds(900);
constexpr auto restOfTeardown = std::chrono::milliseconds(400);
constexpr auto generousBound = std::chrono::seconds(3);

// The one watch over quit: the process ends once its deadline has passed, unless it has ended
// by then. Quit runs the teardown in order (the stores are written first); the waits in it are
// for workers (a pool's threads are joined when it goes), and one stuck in a system call (the
// open of a pipe, a document on a stalled disk) would hold the process for ever, deaf to
// SIGTERM. Each step of the teardown moves the deadline to its own bound.
struct QuitWatch {
    std::mutex mutex;
    std::condition_variable moved;
    std::optional<QuitClock::time_point> deadline;
    const char* reason = "";
    // The status the process leaves with; quit's own once it is known.
    int status = 0;
};

QuitWatch& quitWatch()
{
    // Never destroyed: the watch outlives every object the end of the process destroys.
    static auto* const watch = new QuitWatch;
    return *watch;
}

void leaveBy(QuitClock::time_point when, const char* reason)
{
    auto& watch = quitWatch();
    std::lock_guard lock(watch.mutex);
    const bool first = !watch.deadline;
    watch.deadline = when;
    watch.reason = reason;
    watch.moved.notify_all();
    if (!first)
        return;
    std::thread([&watch] {
        std::unique_lock held(watch.mutex);
        while (QuitClock::now() < *watch.deadline)
            watch.moved.wait_until(held, *watch.deadline);
        const char* prefix = "Tolvane: leaving without waiting for workers: ";
        (void)!::write(STDERR_FILENO, prefix, std::strlen(prefix));
        (void)!::write(STDERR_FILENO, watch.reason, std::strlen(watch.reason));
        (void)!::write(STDERR_FILENO, "\n", 1);
        ::_exit(watch.status);
    }).detach();
}

void setLeavingStatus(int status)
{
    auto& watch = quitWatch();
    std::lock_guard lock(watch.mutex);
    watch.status = status;
}

// When the stores were written at quit, for the last of its lines (the quit bench reads it).
std::optional<QuitClock::time_point> storesWritten;

std::chrono::milliseconds::rep millisecondsSince(QuitClock::time_point from,
                                                 QuitClock::time_point to)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(to - from).count();
}

// How the process ends once the app has quit: without the destructors of its statics. Quit
// leaves some work to the process's end on purpose (a sync pass in a slow sync folder, a job
// stuck in a system call on a pool that is never joined), and such a worker goes on using the
// sync folder's bookkeeping, the platform services and the toolkit's globals; destroyed under
// it at exit, they crash the process on its way out. What those destructors would still have
// written is written here: the settings changed in the last moments before quit.
[[noreturn]] void leaveProcess(int status)
{
    if (storesWritten)
        Platform::log().debug(QStringLiteral("launch"),
                              QStringLiteral("quit: windows and workers %1 ms")
                                  .arg(millisecondsSince(*storesWritten, QuitClock::now())));
    if (Platform::installed().defaults)
        Platform::defaultsStore().synchronize();
    std::fflush(stdout);
    std::fflush(stderr);
    ::_exit(status);
}

// Whether the app owns the clipboard or the primary selection, which the toolkit hands to a
// clipboard manager as the application object ends.
bool offersClipboard()
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard && (clipboard->ownsClipboard() || clipboard->ownsSelection());
}

int runApplication(int argc, char** argv, bool standsAlone);
} // namespace

void TolvaneApp::init()
{
    IsolationDiagnostics::setMenuBarListProbe([] { return MenuBarAllowList::read().has_value(); });
    const bool development = RunKinds::isDevelopmentBuild();
    auto& process = Platform::process();
    // The sandbox shuts out what the environment the run was started with names as the user's.
    const auto environment = PrototypeIsolation::environmentOfThisProcess();
    const bool confinable =
        development && std::holds_alternative<QString>(
                           PrototypeIsolation::check(environment, process.realHomeDirectory()));
    // A development build that cannot be confined is refused by the isolation below, which
    // writes nothing first; every other refusal is decided here, before a scratch home, a
    // canary or a store folder is made.
    if ((!development || confinable) && refusesBeforeAnyFile())
        return;
    if (development) {
        // A development build that will be confined reads even its look before the sandbox
        // from its scratch home: the user's own files are never opened, not even once.
        if (confinable)
            moveIntoScratchHome();
        IsolationDiagnostics::recordBeforeSandbox();
    }
    PrototypeIsolation::enforceForThisProcess(environment);
    if (const auto refusal = AppStoreOverride::refusal(process.realHomeDirectory())) {
        process.writeStandardError(
            (QStringLiteral("Tolvane: refusing to run: ") + *refusal + QStringLiteral(".\n"))
                .toUtf8());
        process.exit(AppStoreOverride::refusalExitStatus);
        return;
    }
    if (development)
        IsolationDiagnostics::recordAfterSandbox();

    // Everything that follows the home and XDG folders now lands in the scratch home.
    if (RunKinds::isIsolated())
        moveIntoScratchHome();
}

bool TolvaneApp::showsCheckForUpdates()
{
    return Updates::feedConfigured() && !AppStoreOverride::isOverridden() &&
           !RunKinds::isDevelopmentBuild() && !RunKinds::isPrototypeLaunch();
}

int TolvaneApp::run(const QString& identifier, int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    // Before any thread or service reads the zone: an unknown TZ would leave every local date
    // zoneless.
    const QString zoneNotice = Platform::linux_backend::SystemTimeZone::settle();
    Platform::install(Platform::linux_backend::services(identifier, arguments));
    if (!zoneNotice.isEmpty())
        Platform::log().warning(QStringLiteral("time"), zoneNotice);
    // The recorded sound sets lie in the install layout, which only Platform knows.
    InputSoundLibrary::setSoundsDirectory(
        Platform::InstallLayout::dataFolder(QStringLiteral("Sounds")));

    init();
    // The stores, the settings and the sync copies hold the user's data: nobody else's to read.
    FileKit::setPrivateRoots(
        {DataDirectory::location(), Platform::paths().configHome() + QStringLiteral("/Tolvane")});

    // A refused prototype and every check or capture run stop or run on their own before
    // anything could reach a running instance: such runs never hand over.
    auto& process = Platform::process();
    if (AppDelegate::refusesPrototypeLaunch()) {
        process.writeStandardError(AppDelegate::prototypeRefusal);
        return 2;
    }
    const bool standsAlone = RunKinds::isCheckOrCaptureRun();
    auto& application = Platform::application();
    if (!standsAlone && application.handOffToRunningInstance())
        return 0;

    // The sync folders live in a plain folder that the user's own folder-sync tool carries.
    SyncStorage::shared().setContainer(std::make_shared<PlatformSyncContainer>(
        std::make_shared<Platform::linux_backend::FolderCloudContainer>()));
    Platform::userDefaults().remove(SyncStorage::retiredLocationKey);
    SyncFolderChoice::applyAtLaunch();
    // The sync folder holds the same data, wherever the user put it. (A folder chosen later
    // still gets its files and their folders narrowed as they are written.)
    if (const auto documents = SyncStorage::shared().root())
        FileKit::setPrivateRoots(FileKit::privateRoots() << FileKit::folderOf(*documents));
    // Every city picker's search asks the platform's place search.
    PlatformPlaceFinder::install();

    leaveProcess(runApplication(argc, argv, standsAlone));
}

namespace {
// The app itself, from its QApplication to the end of its teardown.
int runApplication(int argc, char** argv, bool standsAlone)
{
    auto& application = Platform::application();
    // The cursor library reads its themes as the first window maps, the toolkit its icon
    // themes at the first icon and the font library its configuration and font folders as the
    // application starts: none may meet a named pipe planted in the user's folders.
    Platform::linux_backend::ToolkitThemes::guardCursorThemes();
    Platform::linux_backend::ToolkitFonts::guardFonts();
    QApplication app(argc, argv);
    Platform::linux_backend::ToolkitThemes::guardIconThemes();
    app.setApplicationName(QStringLiteral("Tolvane"));
    app.setQuitOnLastWindowClosed(false);
    limitPaintingThreads();
    // Another instance that took the socket first is the one: this launch hands over to it.
    if (!standsAlone && !application.listenForReopen() && application.handOffToRunningInstance())
        return 0;
    application.quitOnTerminationSignals();
    // Check boxes, radio buttons, choices and pop-ups that show in the dark appearance too.
    FloatingStyle::installControlStyle();

    AppDelegate delegate;
    // The emoji font goes in before any text but the bar's is drawn, once the bar is up: each
    // of its few questions to the font library weighs every installed font.
    delegate.afterStatusBar = [] { Platform::linux_backend::ThemeSymbols::preferColourEmoji(); };
    QObject::connect(&application, &Platform::Application::reopenRequested, &app,
                     [&delegate](const QStringList& launchArguments) {
                         delegate.applicationShouldHandleReopen(launchArguments);
                     });
    // Quit's second is counted from its start: the quit steps and the panels' teardown on the
    // way out of the event loop count too, and a step stuck there is given up on only after a
    // generous bound.
    std::optional<QuitClock::time_point> quitBegan;
    std::optional<QuitClock::time_point> stepsEnded;
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &app,
                     [&delegate, &quitBegan, &stepsEnded] {
                         if (!quitBegan) {
                             quitBegan = QuitClock::now();
                             leaveBy(*quitBegan + generousBound, "the quit steps did not finish");
                         }
                         delegate.applicationWillTerminate();
                         stepsEnded = QuitClock::now();
                     });
    // Writes what the models hold; once, whichever way the app leaves.
    bool released = false;
    const auto release = [&released] {
        if (!std::exchange(released, true))
            AppModel::releaseShared();
    };
    // A logout ends the X server under the app, and Qt then ends the process from inside its
    // event loop: the quit steps of a termination request run first, on this thread.
    Platform::linux_backend::x11::handleConnectionLoss([&app, release] {
        QMetaObject::invokeMethod(&app, "aboutToQuit", Qt::DirectConnection);
        release();
    });
    QTimer::singleShot(0, &app, [&delegate] { delegate.applicationDidFinishLaunching(); });
    const int status = app.exec();
    setLeavingStatus(status);
    if (!quitBegan)
        quitBegan = QuitClock::now();
    // Writing the stores may take its time: a model that waits there for a worker stuck for
    // good is given up on only after a generous bound of its own.
    const auto loopLeft = QuitClock::now();
    leaveBy(loopLeft + generousBound, "the models did not finish closing");
    release();
    // Where a slow quit spent its time (the quit bench reads it).
    storesWritten = QuitClock::now();
    Platform::log().debug(
        QStringLiteral("launch"),
        QStringLiteral("quit: steps %1 ms, out of the event loop %2 ms, stores %3 ms")
            .arg(millisecondsSince(*quitBegan, stepsEnded.value_or(*quitBegan)))
            .arg(millisecondsSince(stepsEnded.value_or(*quitBegan), loopLeft))
            .arg(millisecondsSince(loopLeft, *storesWritten)));
    // Without its server nothing after the quit steps can end well: the windows, the X
    // connections and the objects that outlive the app are left to the process's end.
    if (Platform::linux_backend::x11::isConnectionLost())
        leaveProcess(status);
    // Unless a clipboard manager is to take over what the app holds on the clipboard, which the
    // toolkit hands over as it closes, the rest ends with the process as at a lost server: the
    // X server destroys the windows of a connection that closes and the bus drops its names.
    // Tearing the windows down one by one took about a fifth of a quit after a day's use.
    if (!standsAlone && !offersClipboard())
        leaveProcess(status);
    // The stores are written: what is left (the windows, the pools) gets what remains of quit's
    // second, and 0.4 s at most.
    leaveBy(std::min(*quitBegan + quitBudget, QuitClock::now() + restOfTeardown),
            "the teardown waited on a worker");
    return status;
}
} // namespace
