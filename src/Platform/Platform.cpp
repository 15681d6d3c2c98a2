#include "Platform/Platform.h"

#include <cstdio>
#include <cstdlib>

namespace Platform {

namespace {

Services& registry()
{
    static Services services;
    return services;
}

template <typename T> T& require(const std::shared_ptr<T>& service, const char* name)
{
    if (!service) {
        std::fprintf(stderr, "Platform service %s used before Platform::install\n", name);
        std::abort();
    }
    return *service;
}

template <typename T> void replace(std::shared_ptr<T>& target, std::shared_ptr<T> source)
{
    if (source)
        target = std::move(source);
}

} // namespace

void install(Services services)
{
    auto& r = registry();
    replace(r.bundle, std::move(services.bundle));
    replace(r.process, std::move(services.process));
    replace(r.paths, std::move(services.paths));
    replace(r.defaults, std::move(services.defaults));
    replace(r.clock, std::move(services.clock));
    replace(r.log, std::move(services.log));
    replace(r.application, std::move(services.application));
    replace(r.notifications, std::move(services.notifications));
    replace(r.screens, std::move(services.screens));
    replace(r.sandbox, std::move(services.sandbox));
    replace(r.panelWindows, std::move(services.panelWindows));
    replace(r.windowList, std::move(services.windowList));
    replace(r.spaces, std::move(services.spaces));
    replace(r.displaySleep, std::move(services.displaySleep));
    replace(r.pointer, std::move(services.pointer));
    replace(r.statusBar, std::move(services.statusBar));
    replace(r.workspace, std::move(services.workspace));
    replace(r.launchAtLogin, std::move(services.launchAtLogin));
    replace(r.settingsPanes, std::move(services.settingsPanes));
    replace(r.permissions, std::move(services.permissions));
    replace(r.colorPicker, std::move(services.colorPicker));
    replace(r.appearance, std::move(services.appearance));
    replace(r.symbols, std::move(services.symbols));
    replace(r.activeApps, std::move(services.activeApps));
    replace(r.audioOutput, std::move(services.audioOutput));
    replace(r.authentication, std::move(services.authentication));
    replace(r.dragPasteboard, std::move(services.dragPasteboard));
    replace(r.filePromises, std::move(services.filePromises));
    replace(r.eventStore, std::move(services.eventStore));
    replace(r.hotKeys, std::move(services.hotKeys));
    replace(r.http, std::move(services.http));
    replace(r.inputTap, std::move(services.inputTap));
    replace(r.keyEvents, std::move(services.keyEvents));
    replace(r.location, std::move(services.location));
    replace(r.menuBarAllowListStore, std::move(services.menuBarAllowListStore));
    replace(r.menuBarItems, std::move(services.menuBarItems));
    replace(r.pasteboard, std::move(services.pasteboard));
    replace(r.placeSearch, std::move(services.placeSearch));
    replace(r.sessionEvents, std::move(services.sessionEvents));
    replace(r.sound, std::move(services.sound));
    replace(r.thumbnails, std::move(services.thumbnails));
    replace(r.movieWriter, std::move(services.movieWriter));

    replace(r.fileMetadata, std::move(services.fileMetadata));
    replace(r.folderEvents, std::move(services.folderEvents));
    replace(r.screenshots, std::move(services.screenshots));

    replace(r.applications, std::move(services.applications));
    replace(r.cloudFolders, std::move(services.cloudFolders));
    replace(r.recentFiles, std::move(services.recentFiles));
}

void uninstall()
{
    registry() = Services{};
}

Services& installed()
{
    return registry();
}

Bundle& bundle()
{
    return require(registry().bundle, "Bundle");
}
ProcessInfo& process()
{
    return require(registry().process, "ProcessInfo");
}
Paths& paths()
{
    return require(registry().paths, "Paths");
}
UserDefaultsStore& defaultsStore()
{
    return require(registry().defaults, "UserDefaults");
}
Clock& clock()
{
    return require(registry().clock, "Clock");
}
Log& log()
{
    return require(registry().log, "Log");
}
Application& application()
{
    return require(registry().application, "Application");
}
Notifications& notifications()
{
    return require(registry().notifications, "Notifications");
}
Screens& screens()
{
    return require(registry().screens, "Screens");
}
Sandbox& sandbox()
{
    return require(registry().sandbox, "Sandbox");
}
PanelWindows& panelWindows()
{
    return require(registry().panelWindows, "PanelWindows");
}
WindowList& windowList()
{
    return require(registry().windowList, "WindowList");
}
Spaces& spaces()
{
    return require(registry().spaces, "Spaces");
}
DisplaySleep& displaySleep()
{
    return require(registry().displaySleep, "DisplaySleep");
}
Pointer& pointer()
{
    return require(registry().pointer, "Pointer");
}
StatusBar& statusBar()
{
    return require(registry().statusBar, "StatusBar");
}
Workspace& workspace()
{
    return require(registry().workspace, "Workspace");
}
LaunchAtLogin& launchAtLogin()
{
    return require(registry().launchAtLogin, "LaunchAtLogin");
}
SettingsPanes& settingsPanes()
{
    return require(registry().settingsPanes, "SettingsPanes");
}
Permissions& permissions()
{
    return require(registry().permissions, "Permissions");
}
ColorPicker& colorPicker()
{
    return require(registry().colorPicker, "ColorPicker");
}
Appearance& appearance()
{
    return require(registry().appearance, "Appearance");
}
Symbols& symbols()
{
    return require(registry().symbols, "Symbols");
}

ActiveApps& activeApps()
{
    return require(registry().activeApps, "ActiveApps");
}
AudioOutput& audioOutput()
{
    return require(registry().audioOutput, "AudioOutput");
}
Authentication& authentication()
{
    return require(registry().authentication, "Authentication");
}
DragPasteboard& dragPasteboard()
{
    return require(registry().dragPasteboard, "DragPasteboard");
}
FilePromises& filePromises()
{
    return require(registry().filePromises, "FilePromises");
}
EventStore& eventStore()
{
    return require(registry().eventStore, "EventStore");
}
HotKeys& hotKeys()
{
    return require(registry().hotKeys, "HotKeys");
}
Http& http()
{
    return require(registry().http, "Http");
}
InputTap& inputTap()
{
    return require(registry().inputTap, "InputTap");
}
KeyEvents& keyEvents()
{
    return require(registry().keyEvents, "KeyEvents");
}
Location& location()
{
    return require(registry().location, "Location");
}
MenuBarAllowListStore& menuBarAllowListStore()
{
    return require(registry().menuBarAllowListStore, "MenuBarAllowListStore");
}
MenuBarItems& menuBarItems()
{
    return require(registry().menuBarItems, "MenuBarItems");
}
Pasteboard& pasteboard()
{
    return require(registry().pasteboard, "Pasteboard");
}
PlaceSearch& placeSearch()
{
    return require(registry().placeSearch, "PlaceSearch");
}
SessionEvents& sessionEvents()
{
    return require(registry().sessionEvents, "SessionEvents");
}
Sound& sound()
{
    return require(registry().sound, "Sound");
}
Thumbnails& thumbnails()
{
    return require(registry().thumbnails, "Thumbnails");
}
MovieWriter& movieWriter()
{
    return require(registry().movieWriter, "MovieWriter");
}

FileMetadata& fileMetadata()
{
    return require(registry().fileMetadata, "FileMetadata");
}
FolderEvents& folderEvents()
{
    return require(registry().folderEvents, "FolderEvents");
}
Screenshots& screenshots()
{
    return require(registry().screenshots, "Screenshots");
}

Applications& applications()
{
    return require(registry().applications, "Applications");
}
CloudFolders& cloudFolders()
{
    return require(registry().cloudFolders, "CloudFolders");
}
RecentFiles& recentFiles()
{
    return require(registry().recentFiles, "RecentFiles");
}

} // namespace Platform
