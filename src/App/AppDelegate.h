#pragma once

#include <QByteArray>
#include <QObject>
#include <QStringList>

#include <functional>

// Runs the launch sequence that wires every subsystem together, answers a reopen of the
// running app and cleans up on quit. Main thread only.
class AppDelegate : public QObject {
    Q_OBJECT
public:
    // Banner, list and sound: local notifications show even while the app is active.
    static constexpr int notificationPresentationOptions = 16 | 8 | 2;
    // The welcome check runs this long after launch.
    static constexpr int welcomeDelayMilliseconds = 800;
    // The line a prototype launch that is not isolated is refused with (exit status 2).
    static const QByteArray prototypeRefusal;
    static bool refusesPrototypeLaunch();

    void applicationDidFinishLaunching();
    // Runs in the launch once the status bar is on its way to the screen, before the models
    // are built: start-up work that nothing drawn so far needs.
    std::function<void()> afterStatusBar;
    // A later launch reached this one: it opens the floating tools its "--show-floating="
    // names, else the navigation.
    bool applicationShouldHandleReopen(const QStringList& arguments = {});
    static bool applicationShouldTerminateAfterLastWindowClosed() { return false; }
    void applicationWillTerminate();

    // Opens the onboarding welcome while the user has never seen it; read when it runs.
    static void welcomeCheck();
};
