#pragma once

#include <QObject>

#include <optional>

namespace Platform {

// Which application is frontmost (holds the active window) and the changes of it, so that a
// paste can hand the keyboard back to the app the user was typing in before one of our panels
// took it. On X11 an app is known by its active window (EWMH `_NET_ACTIVE_WINDOW`) and that
// window's process id (`_NET_WM_PID`); activating it asks the window manager to make that window
// active again. Owned by the Platform registry; used by the clipboard's paste. Main thread only.
class ActiveApps : public QObject {
    Q_OBJECT
public:
    struct App {
        quint64 window = 0; // the window that was active; what activation brings back
        qint64 pid = 0;     // 0 when the window does not say
        bool isOwn = false; // one of this process's windows
        bool operator==(const App&) const = default;
    };

    ~ActiveApps() override = default;

    virtual std::optional<App> frontmost() const = 0;
    // True while the app's window still exists.
    virtual bool isRunning(const App& app) const = 0;
    // Asks for the app's window to become active (and take the keyboard). False when the
    // request could not be made.
    virtual bool activate(const App& app) = 0;
    // True while one of this process's windows holds the keyboard.
    virtual bool ownsKeyboard() const = 0;
    // Starts telling of activations (`activated`); until then none is told.
    virtual void startWatching() = 0;

signals:
    // Another window became active; `app` is its owner.
    void activated(const Platform::ActiveApps::App& app);
};

} // namespace Platform
