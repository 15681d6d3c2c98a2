#include "Platform/sim/Simulations.h"

#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include <cerrno>

namespace Platform::sim {

void RecordedNotifications::queryAuthorization(std::function<void(bool)> done)
{
    ++queries;
    if (holdsQueries) {
        heldQueries.append(std::move(done));
        return;
    }
    QTimer::singleShot(0, [done = std::move(done), answer = serverAnswers] {
        if (done)
            done(answer);
    });
}

void RecordedNotifications::answerHeldQueries(bool authorized)
{
    const auto held = std::exchange(heldQueries, {});
    for (const auto& done : held) {
        if (done)
            done(authorized);
    }
}

namespace {
bool inside(const QString& path, const QString& root)
{
    const QString p = QDir::cleanPath(path);
    const QString r = QDir::cleanPath(root);
    return p == r || p.startsWith(r.endsWith(u'/') ? r : r + u'/');
}
} // namespace

std::optional<QString> SimSandbox::apply(const Profile& profile)
{
    if (failure)
        return failure;
    applied = profile;
    return std::nullopt;
}

std::variant<int, QString> SimSandbox::probe(const Profile& profile, const QString& path) const
{
    if (failure)
        return *failure;
    probed = profile;
    if (enforcesDenials && std::any_of(profile.denied.begin(), profile.denied.end(),
                                       [&](const QString& d) { return inside(path, d); }))
        return EACCES;
    return openReadOnly(path);
}

bool SimSandbox::isDenied(const QString& path) const
{
    if (!applied || !enforcesDenials)
        return false;
    return std::any_of(applied->denied.begin(), applied->denied.end(),
                       [&](const QString& d) { return inside(path, d); });
}

int SimSandbox::openReadOnly(const QString& path) const
{
    if (isDenied(path))
        return EACCES;
    QFile file(path);
    if (QFileInfo(path).isDir())
        return QFileInfo(path).isReadable() ? 0 : EACCES;
    if (!QFileInfo::exists(path))
        return ENOENT;
    return file.open(QIODevice::ReadOnly) ? 0 : EACCES;
}

int SimSandbox::stat(const QString& path) const
{
    if (isDenied(path))
        return EACCES;
    return QFileInfo::exists(path) ? 0 : ENOENT;
}

Installed installSimulations()
{
    auto bundle = std::make_shared<SimBundle>();
    auto process = std::make_shared<SimProcess>();
    auto paths = std::make_shared<SimPaths>();
    auto defaults = std::make_shared<MemoryUserDefaultsStore>();
    auto clock = std::make_shared<SimClock>();
    auto log = std::make_shared<CapturedLog>();
    auto application = std::make_shared<SimApplication>();
    auto notifications = std::make_shared<RecordedNotifications>();
    auto screens = std::make_shared<SimScreens>();
    auto sandbox = std::make_shared<SimSandbox>();
    auto panelWindows = std::make_shared<SimPanelWindows>();
    auto windowList = std::make_shared<SimWindowList>(*panelWindows);
    auto spaces = std::make_shared<SimSpaces>();
    auto displaySleep = std::make_shared<SimDisplaySleep>();
    auto pointer = std::make_shared<SimPointer>();
    pointer->screens = screens.get();
    auto statusBar = std::make_shared<SimStatusBar>();
    auto workspace = std::make_shared<SimWorkspace>();
    auto launchAtLogin = std::make_shared<SimLaunchAtLogin>();
    auto settingsPanes = std::make_shared<SimSettingsPanes>();
    auto permissions = std::make_shared<SimPermissions>();
    auto colorPicker = std::make_shared<SimColorPicker>();
    auto appearance = std::make_shared<SimAppearance>();
    auto symbols = std::make_shared<SimSymbols>();
    auto hotKeys = std::make_shared<SimHotKeys>();
    auto inputTap = std::make_shared<SimInputTap>();
    auto pasteboard = std::make_shared<SimPasteboard>();
    auto audioOutput = std::make_shared<RecordingAudioOutput>();
    auto http = std::make_shared<SimHttp>();
    auto sound = std::make_shared<SimSound>();
    auto authentication = std::make_shared<SimAuthentication>();
    auto sessionEvents = std::make_shared<SimSessionEvents>();
    auto eventStore = std::make_shared<SimEventStore>();
    auto placeSearch = std::make_shared<SimPlaceSearch>();
    auto dragPasteboard = std::make_shared<SimDragPasteboard>();
    auto filePromises = std::make_shared<SimFilePromises>();
    auto thumbnails = std::make_shared<SimThumbnails>();
    auto movieWriter = std::make_shared<SimMovieWriter>();
    auto location = std::make_shared<SimLocation>();
    auto keyEvents = std::make_shared<SimKeyEvents>();
    auto activeApps = std::make_shared<SimActiveApps>();
    auto menuBarAllowListStore = std::make_shared<SimMenuBarAllowListStore>();
    auto menuBarItems = std::make_shared<SimMenuBarWorld>(*menuBarAllowListStore);

    auto fileMetadata = std::make_shared<SimFileMetadata>();
    auto folderEvents = std::make_shared<SimFolderEvents>();
    auto screenshots = std::make_shared<SimScreenshots>();
    auto applications = std::make_shared<SimApplications>();
    auto cloudFolders = std::make_shared<SimCloudFolders>();
    auto recentFiles = std::make_shared<SimRecentFiles>();

    Installed result{};
    result.bundle = bundle.get();
    result.process = process.get();
    result.paths = paths.get();
    result.defaults = defaults.get();
    result.clock = clock.get();
    result.log = log.get();
    result.application = application.get();
    result.notifications = notifications.get();
    result.screens = screens.get();
    result.sandbox = sandbox.get();
    result.panelWindows = panelWindows.get();
    result.windowList = windowList.get();
    result.spaces = spaces.get();
    result.displaySleep = displaySleep.get();
    result.pointer = pointer.get();
    result.statusBar = statusBar.get();
    result.workspace = workspace.get();
    result.launchAtLogin = launchAtLogin.get();
    result.settingsPanes = settingsPanes.get();
    result.permissions = permissions.get();
    result.colorPicker = colorPicker.get();
    result.appearance = appearance.get();
    result.symbols = symbols.get();
    result.hotKeys = hotKeys.get();
    result.inputTap = inputTap.get();
    result.pasteboard = pasteboard.get();
    result.audioOutput = audioOutput.get();
    result.http = http.get();
    result.sound = sound.get();
    result.authentication = authentication.get();
    result.sessionEvents = sessionEvents.get();
    result.eventStore = eventStore.get();
    result.placeSearch = placeSearch.get();
    result.dragPasteboard = dragPasteboard.get();
    result.filePromises = filePromises.get();
    result.thumbnails = thumbnails.get();
    result.movieWriter = movieWriter.get();
    result.location = location.get();
    result.keyEvents = keyEvents.get();
    result.activeApps = activeApps.get();
    result.menuBarAllowListStore = menuBarAllowListStore.get();
    result.menuBarItems = menuBarItems.get();

    result.fileMetadata = fileMetadata.get();
    result.folderEvents = folderEvents.get();
    result.screenshots = screenshots.get();
    result.applications = applications.get();
    result.cloudFolders = cloudFolders.get();
    result.recentFiles = recentFiles.get();

    Services services;
    services.bundle = bundle;
    services.process = process;
    services.paths = paths;
    services.defaults = defaults;
    services.clock = clock;
    services.log = log;
    services.application = application;
    services.notifications = notifications;
    services.screens = screens;
    services.sandbox = sandbox;
    services.panelWindows = panelWindows;
    services.windowList = windowList;
    services.spaces = spaces;
    services.displaySleep = displaySleep;
    services.pointer = pointer;
    services.statusBar = statusBar;
    services.workspace = workspace;
    services.launchAtLogin = launchAtLogin;
    services.settingsPanes = settingsPanes;
    services.permissions = permissions;
    services.colorPicker = colorPicker;
    services.appearance = appearance;
    services.symbols = symbols;
    services.hotKeys = hotKeys;
    services.inputTap = inputTap;
    services.pasteboard = pasteboard;
    services.audioOutput = audioOutput;
    services.http = http;
    services.sound = sound;
    services.authentication = authentication;
    services.sessionEvents = sessionEvents;
    services.eventStore = eventStore;
    services.placeSearch = placeSearch;
    services.dragPasteboard = dragPasteboard;
    services.filePromises = filePromises;
    services.thumbnails = thumbnails;
    services.movieWriter = movieWriter;
    services.location = location;
    services.keyEvents = keyEvents;
    services.activeApps = activeApps;
    services.menuBarAllowListStore = menuBarAllowListStore;
    services.menuBarItems = menuBarItems;

    services.fileMetadata = fileMetadata;
    services.folderEvents = folderEvents;
    services.screenshots = screenshots;
    services.applications = applications;
    services.cloudFolders = cloudFolders;
    services.recentFiles = recentFiles;
    uninstall();
    install(std::move(services));
    return result;
}

} // namespace Platform::sim
