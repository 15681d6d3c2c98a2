#pragma once

#include "Platform/DisplaySleep.h"

namespace Platform::linux_backend {

// The main display sleeps while the X server's DPMS power level is other than On. A server
// without DPMS, or a run without X, never sleeps.
class DpmsDisplaySleep final : public DisplaySleep {
public:
    bool isMainDisplayAsleep() const override;
    // The session's screen saver is asked to hold off (its inhibit lasts while our bus
    // connection does, so until the process ends) and the X server's idle timer is reset.
    void keepAwake(const QString& reason) override;
};

} // namespace Platform::linux_backend
