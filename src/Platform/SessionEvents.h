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

signals:
    void willSleep();
    void screenLocked();
};

} // namespace Platform
