#pragma once

#include <QObject>

namespace Platform {

// The moments a desktop session stops being the user's alone: the computer is about to
// sleep, or the screen locks. The privacy lock locks again on them. Main thread only; the
// signals arrive on the main thread.
class SessionEvents : public QObject {
    Q_OBJECT
public:
    ~SessionEvents() override = default;
    // Begins listening (after the application object exists); calling it again does nothing.
    virtual void start() {}
    // Whether the screen is locked now, as last heard (unlocked until something says
    // otherwise, and always without a session bus).
    bool isScreenLocked() const { return locked_; }

signals:
    void willSleep();
    void screenLocked();
    // The lock state changed either way.
    void screenLockChanged(bool locked);

protected:
    void setScreenLocked(bool locked)
    {
        if (locked == locked_)
            return;
        locked_ = locked;
        emit screenLockChanged(locked);
    }

private:
    bool locked_ = false;
};

} // namespace Platform
