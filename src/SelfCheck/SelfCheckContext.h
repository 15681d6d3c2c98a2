#pragma once

// What the launch sequence hands the self-check and snapshot modes: the app's models, the
// app-wide sync switch and the way into the settings window. The modes live below the app's
// own folder, so they reach the app only through this. Main thread only.

#include "AppSupport/SettingsTab.h"
#include "Platform/Geometry.h"

#include <QHash>

#include <functional>
#include <optional>

class OrganizerModel;
class ClipboardModel;
class KavoListModel;
class CalendarModel;
class TimerModel;
class CurrencyModel;
class CalculatorModel;
class PrivacyLockModel;
class WorldClockModel;
class WeatherModel;
class KavoDockModel;
class QObject;
class QWidget;

struct SelfCheckContext {
    // Timers of the modes are parented here, so they end with the app.
    QObject* owner = nullptr;
    OrganizerModel* organizer = nullptr;
    ClipboardModel* clipboard = nullptr;
    KavoListModel* kavoList = nullptr;
    CalendarModel* calendar = nullptr;
    TimerModel* timer = nullptr;
    CurrencyModel* currency = nullptr;
    CalculatorModel* calculator = nullptr;
    PrivacyLockModel* privacy = nullptr;
    WorldClockModel* worldClock = nullptr;
    WeatherModel* weather = nullptr;
    KavoDockModel* kavoDock = nullptr;

    // Turning each tool's switch, by the page that holds it, as the app's tool table gives
    // them (read back through the navigation's `NavigationLinks::switches`).
    QHash<SettingsTab, std::function<void(bool)>> turnToolSwitch;

    std::function<bool()> syncEnabled;
    // Through the app model's setter, so sync starts and stops as in normal use.
    std::function<void(bool)> setSyncEnabled;
    // Shows the settings window in front (made on first use).
    std::function<void()> openSettings;
    // The same, placed beside a frame (y-up screen space) when one is given.
    std::function<void(std::optional<Platform::ScreenRect>)> openSettingsBeside;
    // Chooses the page the settings window shows; never opens it.
    std::function<void(SettingsTab)> selectSettingsTab;
    // The page it shows, and the one settings window (none before it is first opened).
    std::function<SettingsTab()> settingsTab;
    std::function<QWidget*()> settingsWindow;
    // The app's answer to a notification shown while it is in front (the presentation
    // options as a mask); safe to call on any thread.
    std::function<int()> presentNotification;
    // The user's Show Usage Hints switch, read and set through the app model (which saves it).
    std::function<bool()> showUsageHints;
    std::function<void(bool)> setShowUsageHints;
};
