#pragma once

#include "AppSupport/SettingsTab.h"
#include "Platform/Geometry.h"

#include <QPointer>

#include <optional>

class AppModel;
class SettingsWindow;

// The way into the one settings window from anywhere in the app: choose the page with
// `selectTab` (or `AppModel::setSettingsTab`), then `open`, optionally beside the frame of the
// panel the user came from. The window is made on first use and lives as long as the process.
// Main thread only.
class SettingsBridge {
public:
    // Keeps the model weakly; the launch sequence calls this once, before any window exists.
    static void configure(AppModel* appModel);
    static AppModel* appModel();

    // Shows the window, made on first use (centred, 560 × 600), in front and key, beside
    // `besideFrame` (y-up screen space) when one is given, restored when it was minimised.
    // Stops the program when no model is configured.
    static void open(std::optional<Platform::ScreenRect> besideFrame = std::nullopt);
    // Sets the page the window shows; never opens it. Nothing without a model.
    static void selectTab(SettingsTab tab);

    // The window, once `open` made it; the self-check modes find it here.
    static SettingsWindow* window();
    static int levelObserverCountForTesting();
    // Forgets the window and its observers, so the next `open` starts afresh.
    static void resetForTesting();

private:
    static SettingsWindow* makeWindow();
    static void position(SettingsWindow* window, const Platform::ScreenRect& frame);
    static void floatWhileInUse(SettingsWindow* window);
};
