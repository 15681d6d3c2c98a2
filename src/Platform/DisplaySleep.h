#pragma once

#include <QString>

namespace Platform {

// Whether the main display sleeps: animations are pointless then and are applied at once.
// The capture modes also keep it awake while they picture the app.
class DisplaySleep {
public:
    virtual ~DisplaySleep() = default;
    virtual bool isMainDisplayAsleep() const = 0;
    // Wakes the display and keeps it from sleeping (and the screen saver from starting) until
    // the process ends. `reason` is shown where the desktop lists who holds it awake.
    virtual void keepAwake(const QString& reason) = 0;
};

} // namespace Platform
