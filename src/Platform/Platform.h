#pragma once

// The platform layer: one interface per system service the app uses, a Linux backend for each
// and an in-process simulation. `install` picks the implementations once at start-up (App) or
// per test; feature code only ever holds the interfaces reached through the accessors below.

#include <memory>

namespace Platform {

class Appearance;
class Application;
class Bundle;
class Clock;
class ColorPicker;
class DisplaySleep;
class LaunchAtLogin;
class Log;
class Notifications;
class PanelWindows;
class Paths;
class Permissions;
class Pointer;
class ProcessInfo;
class Sandbox;
class Screens;
class SettingsPanes;
class Spaces;
class Symbols;
class StatusBar;
class UserDefaultsStore;
class WindowList;
class Workspace;

// Services that the tools add; each is installed by the backends and simulations of its own
// interface header.
class ActiveApps;
class AudioOutput;
class Authentication;
class DragPasteboard;
class EventStore;
class FilePromises;
class HotKeys;
class Http;
class InputTap;
class KeyEvents;
class Location;
class MenuBarAllowListStore;
class MenuBarItems;
class MovieWriter;
class Pasteboard;
class PlaceSearch;
class SessionEvents;
class Sound;
class Thumbnails;

// The desktop files' services.
class FileMetadata;
class FolderEvents;
class Screenshots;

// KavoLaunch's services.
class Applications;
class CloudFolders;
class RecentFiles;

struct Services {
    std::shared_ptr<Bundle> bundle;
    std::shared_ptr<ProcessInfo> process;
    std::shared_ptr<Paths> paths;
    std::shared_ptr<UserDefaultsStore> defaults;
    std::shared_ptr<Clock> clock;
    std::shared_ptr<Log> log;
    std::shared_ptr<Application> application;
    std::shared_ptr<Notifications> notifications;
    std::shared_ptr<Screens> screens;
    std::shared_ptr<Sandbox> sandbox;
    std::shared_ptr<PanelWindows> panelWindows;
    std::shared_ptr<WindowList> windowList;
    std::shared_ptr<Spaces> spaces;
    std::shared_ptr<DisplaySleep> displaySleep;
    std::shared_ptr<Pointer> pointer;
    std::shared_ptr<StatusBar> statusBar;
    std::shared_ptr<Workspace> workspace;
    std::shared_ptr<LaunchAtLogin> launchAtLogin;
    std::shared_ptr<SettingsPanes> settingsPanes;
    std::shared_ptr<Permissions> permissions;
    std::shared_ptr<ColorPicker> colorPicker;
    std::shared_ptr<Appearance> appearance;
    std::shared_ptr<Symbols> symbols;

    std::shared_ptr<ActiveApps> activeApps;
    std::shared_ptr<AudioOutput> audioOutput;
    std::shared_ptr<Authentication> authentication;
    std::shared_ptr<DragPasteboard> dragPasteboard;
    std::shared_ptr<EventStore> eventStore;
    std::shared_ptr<FilePromises> filePromises;
    std::shared_ptr<HotKeys> hotKeys;
    std::shared_ptr<Http> http;
    std::shared_ptr<InputTap> inputTap;
    std::shared_ptr<KeyEvents> keyEvents;
    std::shared_ptr<Location> location;
    std::shared_ptr<MenuBarAllowListStore> menuBarAllowListStore;
    std::shared_ptr<MenuBarItems> menuBarItems;
    std::shared_ptr<Pasteboard> pasteboard;
    std::shared_ptr<PlaceSearch> placeSearch;
    std::shared_ptr<SessionEvents> sessionEvents;
    std::shared_ptr<Sound> sound;
    std::shared_ptr<Thumbnails> thumbnails;
    std::shared_ptr<MovieWriter> movieWriter;

    std::shared_ptr<FileMetadata> fileMetadata;
    std::shared_ptr<FolderEvents> folderEvents;
    std::shared_ptr<Screenshots> screenshots;

    std::shared_ptr<Applications> applications;
    std::shared_ptr<CloudFolders> cloudFolders;
    std::shared_ptr<RecentFiles> recentFiles;
};

// Replaces every installed service with the given ones; a null member keeps what was there.
void install(Services services);
// Drops every service (tests call it between cases).
void uninstall();
Services& installed();

Bundle& bundle();
ProcessInfo& process();
Paths& paths();
UserDefaultsStore& defaultsStore();
Clock& clock();
Log& log();
Application& application();
Notifications& notifications();
Screens& screens();
Sandbox& sandbox();
PanelWindows& panelWindows();
WindowList& windowList();
Spaces& spaces();
DisplaySleep& displaySleep();
Pointer& pointer();
StatusBar& statusBar();
Workspace& workspace();
LaunchAtLogin& launchAtLogin();
SettingsPanes& settingsPanes();
Permissions& permissions();
ColorPicker& colorPicker();
Appearance& appearance();
Symbols& symbols();

ActiveApps& activeApps();
AudioOutput& audioOutput();
Authentication& authentication();
DragPasteboard& dragPasteboard();
FilePromises& filePromises();
EventStore& eventStore();
HotKeys& hotKeys();
Http& http();
InputTap& inputTap();
KeyEvents& keyEvents();
Location& location();
MenuBarAllowListStore& menuBarAllowListStore();
MenuBarItems& menuBarItems();
Pasteboard& pasteboard();
PlaceSearch& placeSearch();
SessionEvents& sessionEvents();
Sound& sound();
Thumbnails& thumbnails();
MovieWriter& movieWriter();

FileMetadata& fileMetadata();
FolderEvents& folderEvents();
Screenshots& screenshots();

Applications& applications();
CloudFolders& cloudFolders();
RecentFiles& recentFiles();

} // namespace Platform
